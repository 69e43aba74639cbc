#pragma once

#include <string>
#include <vector>

#include "engine/Instance.h"
#include "engine/Math.h"
#include "engine/Object.h"

// The play scene's registry of templates (by name, copied with World::Instantiate) and a few
// scene targets. Filled in by the scene that creates it.
class MonoUtils : public Behaviour {
 public:
  static inline Instance<MonoUtils> instance;

  // One ball template per ordinary colour, by colour index; its length is the colour count.
  std::vector<std::string> spheres;
  // The look of each ordinary colour, same indexing.
  std::vector<std::string> sphereMaterials;
  // Colour-shot balls, one per colour index.
  std::vector<std::string> sphereColors;
  std::string pusher, multiColor, bomb, hidden, black, convat;
  std::string sphereExplosion, bombExplosion, hiddenExplosion, colorExplosion, longSameExplosion;
  std::string rainBomb;
  // The path-trace marker, by number of paths − 1.
  std::vector<std::string> trace;
  Ref<GameObject> coinMoveTarget;
  std::string smokeHolePrefab;
  std::string ballShadow;
  std::string iceCover;
  std::vector<std::string> iceCoverSprites;  // by remaining layers − 1
  std::string protectCover;
  std::vector<std::string> protectCoverSprites;
  std::vector<std::string> breakIceFx;  // by layers left
  std::vector<std::string> breakProtectFx;
  Ref<GameObject> scoreMoveTarget;
  std::string bonusText, slider;
  std::string boosterFollower, changeColorFX;
  std::string boss1, bossplus, boss2, boss3, boss4, boss5, boss6, boss7, boss8, boss10;
  std::string boss2Fire, DanLua, DanLua1, danBoss, levelboss, BonusGem, danIce, daulau,
      boss2FireHit, boss2MissileHit, boss3Fire, boss3FireHit, HieuUngBoss, TrungCannon,
      IceCoverFire;
  std::vector<std::string> items;
  // Rain-of-bombs runs under way.
  int numDroppingBomb = 0;
  // Rain bombs still on their way down, each holding one flying entry of the game-state stack.
  int numFallingBomb = 0;

  void Awake() override;

  // Balls on all paths of the session.
  static int GetTotalBalls();
  // Positions of all balls of all paths, interleaved by rank (path 0's first, path 1's
  // first, path 0's second, ...).
  static std::vector<Vec3> GetPositions();

  // Number of ordinary colours.
  int NumColors() const { return int(spheres.size()); }
};

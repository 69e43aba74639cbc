#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chain/SphereKinds.h"
#include "engine/Math.h"
#include "session/ShotFlight.h"

// One flight line the player could fire, with what it would touch.
struct ShotLine {
  Vec3 start;      // where the shot leaves the cannon
  Vec3 direction;  // unit flight direction
  ShotHit hit;
  // For a ball hit: the insertion side at the touch, and half a frame of flight later; they
  // differ when a small error of the prediction could change the side.
  bool aheadAtTouch = false, aheadLater = false;
};

// A decision of the player.
struct ShotPlan {
  enum class Action { Wait, Fire, Swap };
  Action action = Action::Wait;
  // The shot to fire (for Swap: the one the next ball would make).
  ShotLine line;
  float score = 0;
};

// Chooses shots on a board: leads moving targets, checks that the flight line reaches the
// intended ball first, predicts the insertion side, and scores what the shot would do.
// Deterministic: candidates are tried in board order and ties keep the earlier one.
class ShotPlanner {
 public:
  // The flight's contact distances, which the clearances below widen.
  static constexpr float SHOT_RADIUS = ShotFlight::SHOT_RADIUS;
  static constexpr float CONTACT = ShotFlight::CONTACT;
  // Extra room a flight line must leave around every ball before its target, so that small
  // errors of the prediction do not make it touch another one first.
  static constexpr float CLEARANCE = 0.06f;
  // The next ball must be this much better before the player swaps.
  static constexpr float SWAP_MARGIN = 0.75f;

  explicit ShotPlanner(const Board& board)
      : board_(board), flight_(board), blackOnBoard_(HasBlack(board)) {}

  // Where a centred shot from the cannon meets ball `index` of `path`, leading it by its
  // speed: the flight time is refined from the distance to where the ball will be. Sets
  // *seconds to that flight time when given.
  Vec3 Lead(int path, int index, float* seconds = nullptr) const;
  // The flight of a shot (see ShotFlight).
  Vec3 StartFor(const Vec3& direction, float railX) const {
    return flight_.StartFor(direction, railX);
  }
  ShotHit Cast(const Vec3& start, const Vec3& direction) const {
    return flight_.Cast(start, direction);
  }
  // True when the line reaches ball `index` of `path` before coming near any other ball or
  // item; pushers are passed through.
  bool FlightClear(const Vec3& start, const Vec3& direction, int path, int index) const;
  // The side the game inserts a shot at `shotAt`, flying along `direction`, that touched the
  // ball at path distance `targetAlong` of `path`: true for ahead of it.
  bool InsertsAhead(int path, float targetAlong, const Vec3& shotAt, const Vec3& direction) const;
  // What landing a shot of `type` on ball `index` of `path` is worth, on the side given.
  float Value(SphereType type, int colorIndex, int path, int index, bool ahead) const;

  // Every flight line worth trying: at each ball (centred and a little to each side), at each
  // item, and a few that leave the board; only lines that reach their first ball cleanly.
  std::vector<ShotLine> Lines() const;
  // The best of `lines` for a ball of `type` (Wait when there is none).
  ShotPlan Best(const std::vector<ShotLine>& lines, SphereType type, int colorIndex) const;
  // The best shot of the current ball, or a swap when the next ball is clearly better (only
  // when `mayExchange`); Wait when there is nothing to shoot at.
  ShotPlan Plan(bool mayExchange) const;

 private:
  std::optional<float> ContactTime(const Vec3& start, const Vec3& direction, int path, int index,
                                   float reach, float limit) const {
    return flight_.ContactTime(start, direction, path, index, reach, limit);
  }
  float ExitTime(const Vec3& start, const Vec3& direction) const {
    return flight_.ExitTime(start, direction);
  }
  // How much removing or adding a ball at `along` on `path` matters: more near the hole while
  // the front ball is close to it.
  float Weight(int path, float along) const;
  // The slots ahead of and behind a ball at path distance `targetAlong` of `path`.
  std::pair<Vec3, Vec3> Slots(int path, float targetAlong) const;
  // InsertsAhead between the slots `a` (ahead) and `b` (behind).
  static bool InsertsAhead(const Vec3& a, const Vec3& b, const Vec3& shotAt, const Vec3& direction);
  using NearBall = ShotFlight::NearBall;
  // FlightClear for a line known to touch its ball first at `reach` seconds; `near` holds
  // every ball the line may come within the clearance of (see ShotFlight::Cast).
  bool ClearUntil(const Vec3& start, const Vec3& direction, int path, int index, float reach,
                  const std::vector<NearBall>& near) const;
  // True when a line whose first touch is an item (`hit`) comes near no ball until then.
  bool ItemClear(const Vec3& start, const Vec3& direction, const ShotHit& hit,
                 const std::vector<NearBall>& near) const;
  // Adds the line when it touches something cleanly or leaves the board.
  void AddLine(const Vec3& start, const Vec3& direction, std::vector<ShotLine>& lines) const;
  // Finds what the line touches; false when it would not touch it cleanly.
  bool TraceLine(ShotLine& line) const;
  // Values of landings for one ball kind, by path, then ball and side (ahead second).
  using ValueMemo = std::vector<std::vector<std::optional<float>>>;
  float LineValue(const ShotLine& line, SphereType type, int colorIndex, ValueMemo& memo) const;
  // What the bosses a line flies through on its way are worth.
  float BossValue(const ShotLine& line) const;
  // Lines at each boss, leading it, whatever they touch after it.
  void AddBossLines(std::vector<ShotLine>& lines) const;
  // What firing a ball of `type` now gives up: a special ball is kept for a black ball while
  // one is on the board.
  float Keeping(SphereType type) const;

  static bool HasBlack(const Board& board);

  const Board& board_;
  ShotFlight flight_;
  // Black balls go only with special balls, which come from items: plans lean toward both.
  bool blackOnBoard_ = false;
  mutable std::vector<NearBall> near_;  // AddLine's working list, kept for its memory
  // Lines already looked at on this board, and whether each was kept: a rail cannon's aims
  // at balls in one column, or clamped to its range, repeat a line exactly.
  struct TriedLine {
    ShotLine line;
    bool kept = false;
  };
  // A line's start and direction, bit for bit.
  struct LineKey {
    std::array<std::uint32_t, 6> bits{};
    bool operator==(const LineKey&) const = default;
  };
  struct LineKeyHash {
    std::size_t operator()(const LineKey& key) const;
  };
  mutable std::unordered_map<LineKey, TriedLine, LineKeyHash> tried_;
};

#pragma once

#include <optional>
#include <vector>

#include "engine/Math.h"
#include "session/Compliment.h"

class Behaviour;
class Sphere;

// The play session's rewards for explosions: combo and group-size compliments and the bonus
// points that fly to the score counter. The session controller keeps the combo state and
// passes it in; delayed steps run on the controller, and the sparks use the
// SpawnAndMoveObjects on its object.
class ComplimentGiver {
 public:
  // One row of the compliment table.
  struct Award {
    std::optional<Compliment::Type> type;
    int bonus = 0;        // 0: no bonus flight
    bool banner = false;  // the advertising banner comes up for 2 s
  };

  ComplimentGiver() = delete;

  // The first matching row for the combo count (this explosion included) and the group size.
  static Award Choose(int combo, int groupSize);

  // After every explosion: stamps the time, raises the combo count, shows the row's compliment,
  // brings the banner up for 2 s from level 3 on (unless advertising is off) and sends the
  // bonus from the middle ball of the group. Returns the engine time at which its bonus reaches
  // the counter (now when there is none).
  static float GiveCompliment(Behaviour& controller, Compliment* compliment,
                              const std::vector<Sphere*>& explodedBalls, int& numContinuousExplode,
                              float& lastSuccessShootTime);

  // Bonus flight: sparks fly from `beginPosition` to the score counter along a bend toward the
  // world's centre, the counter gets `bonusScore` when they arrive, and a "+bonus" label fades
  // out at the start. Returns the engine time at which the points reach the counter.
  static float GiveCompliment(Behaviour& controller, const Vec3& beginPosition, int bonusScore);

  // Seconds the bonus points take to reach the counter: distance / this.
  static constexpr float BONUS_FLIGHT_SPEED = 7;
  static constexpr float BANNER_SECONDS = 2;
};

/*
 * Init ties the marker to a ball, then LateUpdate copies that ball's position each frame; without
 * a target the marker destroys itself, so Init must come first.
 */
#include "session/BoosterFollower.h"

#include "engine/World.h"
#include "session/SpriteDisplay.h"

void BoosterFollower::Init(GameObject& targetBall, BallBoosterType ballBoosterType) {
  target.Reset(&targetBall);
  // On the ball from the start, never for a frame where the marker was made.
  gameObject()->SetPosition(targetBall.Position());
  if (sprite.empty()) {
    return;
  }
  if (!image) {
    image.Reset(gameObject()->GetComponent<SpriteDisplay>());
  }
  const int kind = int(ballBoosterType);
  SpriteDisplay* display = image.Get();
  // A kind outside the enum's range or beyond a shorter list keeps the sprite already shown.
  if (display && kind >= 0 && kind < NUM_BALL_BOOSTER_TYPES && kind < int(sprite.size())) {
    display->sprite = sprite[std::size_t(kind)];
  }
}

void BoosterFollower::LateUpdate() {
  if (const GameObject* ball = target.Get()) {
    gameObject()->SetPosition(ball->Position());
  } else {
    world().Destroy(gameObject());
  }
}

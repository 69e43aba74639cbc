/*
 * Flies a projectile in a straight line and applies one effect to a moving chain ball. Init() sets
 * the direction and schedules the end, Update() moves the bullet and bounces it once, and
 * OnTriggerEnter() picks the effect by nEW_BULLET_TYPE and then destroys the bullet. Without
 * Init() nothing limits its life.
 */
#include "bosses/Bullet.h"

#include "bosses/BossKit.h"
#include "chain/MonoUtils.h"
#include "chain/SessionLinks.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "chain/SphereKinds.h"
#include "engine/World.h"
#include "shell/Sound.h"

namespace {

constexpr float TOO_CLOSE = 0.00001f;
constexpr int DRAWN_COLORS = 5;

}  // namespace

void Bullet::Init(float bulletSpeed, const GameObject* target, BulletDirection direction,
                  NEW_BULLET_TYPE bulletHitBallType) {
  speed = bulletSpeed;
  nEW_BULLET_TYPE = bulletHitBallType;
  if (direction == BulletDirection::TopDown) {
    _dir = {0, -1, 0};
  } else if (target) {
    const Vec3 toward = target->Position() - gameObject()->Position();
    const float length = toward.Length();
    // Turns the offset into a direction of length 1 and drops z: an offset of (3, -4, 0) has
    // length 5 and gives (0.6, -0.8, 0). At speed 2 the bullet then goes 1.2 right and 1.6 down
    // per second. The length test prevents a division by zero.
    _dir = length <= TOO_CLOSE ? Vec3{} : Vec3{toward.x / length, toward.y / length, 0};
  }
  world().Destroy(gameObject(), timeToDestroy);
}

void Bullet::Update() {
  GameObject* self = gameObject();
  const float dt = world().DeltaTime();
  self->SetPosition(self->Position() + Vec3{_dir.x * speed * dt, _dir.y * speed * dt, 0});
  // isBounced limits this to one turn; without it a bullet still below the line on the next frame
  // would be turned down again.
  if (bouncing && !isBounced && self->Position().y <= bouncingY) {
    isBounced = true;
    _dir.y = -_dir.y;
  }
}

void Bullet::OnTriggerEnter(GameObject& other) {
  // A bullet of type None passes through the balls. The IsDestroying test keeps a bullet that
  // touches two balls at once from working on both.
  if (other.tag != "Sphere" || nEW_BULLET_TYPE == NEW_BULLET_TYPE::None ||
      gameObject()->IsDestroying()) {
    return;
  }
  Sphere* ball = other.GetComponent<Sphere>();
  // A pusher closes its wave: it is no ball to freeze or recolour.
  if (!ball || ball->status != Sphere::Status::Moving || ball->type == SphereType::Pusher) {
    return;
  }
  switch (nEW_BULLET_TYPE) {
    case NEW_BULLET_TYPE::IceCover:
      ball->AddIceCover();
      break;
    case NEW_BULLET_TYPE::AutoChangeColor:
      StartColorChanging(*ball);
      break;
    case NEW_BULLET_TYPE::ChangeBallColor:
      ChangeColor(*ball);
      break;
    case NEW_BULLET_TYPE::None:
      break;
  }
  world().Destroy(gameObject());
}

// A ball already changing keeps its present rate and marker, though the bullet is still used up by
// the caller. The marker's followers are given the ball's object so that they can stay with it;
// with no marker the list is empty and the loop does nothing.
void Bullet::StartColorChanging(Sphere& ball) {
  if (ball.isAutoChangingColor) {
    return;
  }
  ball.AutoChangeColor(SphereController::attacks.changeColorRate);
  const MonoUtils* utils = MonoUtils::instance.Get();
  GameObject* marker =
      utils ? BossKit::SpawnEffect(world(), utils->changeColorFX, ball.gameObject()->Position())
            : nullptr;
  std::vector<BoosterFollowerLink*> followers;
  if (marker) {
    marker->GetComponentsInChildren(followers);
  }
  for (BoosterFollowerLink* follower : followers) {
    follower->Init(*ball.gameObject(), ball.ballBoosterType);
  }
}

// The ball is changed first, so its new colour does not depend on the burst. The burst is shown
// only when its template exists and is removed after EFFECT_SECONDS.
void Bullet::ChangeColor(Sphere& ball) {
  // Any of the five colours, the ball's own included.
  const auto color = static_cast<SphereType>(world().random.Range(0, DRAWN_COLORS));
  SphereController::ChangeSphereType(ball, color);
  if (const MonoUtils* utils = MonoUtils::instance.Get()) {
    if (GameObject* burst =
            BossKit::SpawnEffectInFront(world(), utils->colorExplosion, *ball.gameObject())) {
      world().Destroy(burst, EFFECT_SECONDS);
    }
  }
  Sound::PlayIfPresent(Sound::Others::ChangeColor, SOUND_VOLUME);
}

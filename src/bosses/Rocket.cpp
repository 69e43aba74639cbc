#include "bosses/Rocket.h"

#include "bosses/FollowBoss.h"
#include "engine/World.h"
#include "session/MainController.h"

namespace {

// The boss the rocket flies at, while the play scene goes on.
GameObject* BossTarget() {
  const MainController* session = MainController::instance.Get();
  if (!session || session->gameObject()->IsDestroying()) {
    return nullptr;
  }
  GameObject* boss = session->bossTarget.Get();
  return boss && !boss->IsDestroying() ? boss : nullptr;
}

}  // namespace

void Rocket::Update() {
  const GameObject* boss = BossTarget();
  if (!boss) {
    world().Destroy(gameObject());
    return;
  }
  GameObject* self = gameObject();
  const Vec3 target = boss->Position() + Vec3{0, AIM_ABOVE, 0};
  const Vec3 toward = target - self->Position();
  const float distance = toward.Length();
  const float step = speed * world().DeltaTime();
  if (distance > 0.00001f) {
    heading = toward / distance;
  }
  self->SetPosition(distance <= step ? target : self->Position() + toward * (step / distance));
}

void Rocket::OnDestroy() {
  // The cage belongs to a boss being fought: none when the scene is going or the boss is gone.
  if (!BossTarget() || cageFX.empty() || !world().templates().Has(cageFX)) {
    return;
  }
  if (GameObject* cage = world().Instantiate(cageFX)) {
    if (FollowBoss* follow = cage->GetComponent<FollowBoss>()) {
      follow->Init(delay);
    }
  }
}

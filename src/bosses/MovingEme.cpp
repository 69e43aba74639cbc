#include "bosses/MovingEme.h"

#include "engine/Skeleton.h"
#include "engine/World.h"

void MovingEme::Start() {
  nextPos = startPos;
  skeletonAnimation_.Reset(gameObject()->GetComponent<SkeletonAnimation>());
}

void MovingEme::Update() {
  GameObject& self = *gameObject();
  if (WalkPoints::Reached(self.Position(), nextPos)) {
    const Vec3 reached = nextPos;
    nextPos = points.After(reached);
    // Towards pos2 it faces its natural way; from pos3 (and from pos2 of a two-point walk) it
    // turns back.
    bool mirrored = true;
    if (WalkPoints::Reached(reached, points.pos1)) {
      mirrored = false;
    } else if (WalkPoints::Reached(reached, points.pos2) && !points.haidiem) {
      mirrored = Flix_Pos2;
    }
    if (SkeletonAnimation* skeleton = skeletonAnimation_.Get()) {
      skeleton->flipX = mirrored;
    }
  }
  self.SetPosition(MoveTowards(self.Position(), nextPos, speed * world().DeltaTime()));
}

/*
 * Paints bosses and their shield ring each frame from plain shapes, with nothing stored as an
 * image. FamilyBossView::Draw reads the object's pose, sharpens it with the animation playing on
 * track 0 and the time since death, then packs canvas, pose, centre, throwing hand and lift into a
 * Pen. DrawCreature passes that Pen to the one painter that fits the boss's kind. Painters work in
 * offsets from the body centre and paint back to front, so the order of their calls decides what
 * covers what. ProtectRingView::Draw stands apart and needs only its object's position, its radius
 * and the world's clock.
 */
#include "scenes/BossFamilyLooks.h"

#include <cmath>
#include <string>
#include <vector>

#include "bosses/FamilyBoss.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "scenes/CreatureKit.h"

namespace {

using CreatureKit::DrawBody;
using CreatureKit::DrawEyes;
using CreatureKit::DrawMouth;
using CreatureKit::Ellipse;
using CreatureKit::Mix;
using CreatureKit::Shade;

constexpr float TWO_PI = 6.2831853f;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color INK = Color::Rgb(0x1A1420);

// Shorthands for the drawing of one creature.
struct Pen {
  // Canvas and pose are held by reference, so a Pen must not outlive the Draw call that builds it.
  Canvas& canvas;
  const CreaturePose& pose;
  Vec3 c;      // body centre
  int hand;    // the throwing hand: 1 right, -1 left, 0 none
  float t;     // game time, for idle motion
  float lift;  // 0 to 1: how far the throwing hand is raised

  void Blob(const Vec3& at, float rx, float ry, Color color) const {
    canvas.FillPolygon(Ellipse(c + at, rx, ry, 24), Shade(color, pose));
  }
  // The points come by value because they are shifted to the body centre in place; the caller's
  // list, such as a golem crack, stays as it was.
  void Poly(std::vector<Vec3> points, Color color) const {
    for (Vec3& p : points) {
      p = c + p;
    }
    canvas.FillPolygon(points, Shade(color, pose));
  }
  void Line(std::vector<Vec3> points, float width, Color color) const {
    for (Vec3& p : points) {
      p = c + p;
    }
    canvas.DrawPolyline(points, width, Shade(color, pose));
  }
  void Dot(const Vec3& at, float r, Color color) const {
    canvas.FillCircle(c + at, r, Shade(color, pose));
  }
  void Eyes(const std::vector<Vec3>& at, float r) const {
    std::vector<Vec3> eyes;
    for (const Vec3& e : at) {
      eyes.push_back(c + e);
    }
    DrawEyes(canvas, eyes, r, pose);
  }
  // The raise of the hand on `side` (1 right, -1 left).
  float Raise(int side) const { return hand == side ? lift : 0; }
};

// Boss1plus: a carved tiki mask on a squat wooden body, waving a torch in each hand.
void DrawTiki(const Pen& p) {
  const Color wood = Color::Rgb(0x9C6B3C);
  const Color woodDark = Color::Rgb(0x5E3B1E);
  const Color leaf = Color::Rgb(0x3C9A4A);
  // Seven leaves fan out from the top of the mask. The angle is measured from straight up, hence
  // sin for x and cos for y: i = 3 gives 0.96 radians and a tip near (0.86, 1.13) before the sway.
  // Adding i to the phase keeps the leaves from swaying as one.
  for (int i = -3; i <= 3; ++i) {
    const float a = float(i) * 0.32f + 0.06f * std::sin(p.t * 2 + float(i));
    p.Line({{0, 0.7f, 0}, {std::sin(a) * 1.05f, 0.7f + std::cos(a) * 0.75f, 0}}, 0.16f, leaf);
  }
  p.Blob({0, -0.6f, 0}, 0.62f, 0.4f, woodDark);
  for (const int side : {1, -1}) {
    // Zero for the hand that is not throwing. At full lift the throwing hand climbs from -0.25 to
    // 0.2 and its flame grows from 0.1 to 0.18.
    const float raise = p.Raise(side);
    const Vec3 hand{0.82f * float(side), -0.25f + 0.45f * raise, 0};
    p.Line({{0.45f * float(side), -0.45f, 0}, hand}, 0.16f, woodDark);
    p.Line({hand, hand + Vec3{0.08f * float(side), 0.3f, 0}}, 0.08f, woodDark);
    p.Dot(hand + Vec3{0.08f * float(side), 0.4f, 0}, 0.1f + 0.08f * raise, Color::Rgb(0xFFB23A));
  }
  // The mask comes after the leaves and hides their common root at y 0.7, just below its top edge
  // at 0.75.
  p.Poly({{-0.55f, 0.75f, 0}, {0.55f, 0.75f, 0}, {0.62f, -0.25f, 0}, {-0.62f, -0.25f, 0}}, wood);
  p.Line({{-0.5f, 0.55f, 0}, {0.5f, 0.55f, 0}}, 0.06f, woodDark);
  p.Poly({{-0.42f, 0.42f, 0}, {-0.08f, 0.32f, 0}, {-0.42f, 0.18f, 0}}, woodDark);
  p.Poly({{0.42f, 0.42f, 0}, {0.08f, 0.32f, 0}, {0.42f, 0.18f, 0}}, woodDark);
  p.Eyes({{-0.26f, 0.3f, 0}, {0.26f, 0.3f, 0}}, 0.1f);
  p.Poly({{-0.06f, 0.18f, 0}, {0.06f, 0.18f, 0}, {0.1f, -0.02f, 0}, {-0.1f, -0.02f, 0}}, woodDark);
  DrawMouth(p.canvas, p.c + Vec3{0, -0.12f, 0}, 0.62f, p.pose);
  // Five teeth, at -0.22, -0.11, 0, 0.11 and 0.22. The bound sits a little past the last one so
  // that rounding in the repeated float additions cannot drop it.
  for (float x = -0.22f; x <= 0.23f; x += 0.11f) {
    p.Poly({{x - 0.04f, -0.06f, 0}, {x + 0.04f, -0.06f, 0}, {x, -0.16f, 0}}, WHITE);
  }
}

// Boss2: a hooded sorcerer floating over a tail of smoke, an orb in its hands.
void DrawSorcerer(const Pen& p) {
  const Color robe = Color::Rgb(0x3B2A63);
  const Color robeDark = Color::Rgb(0x22163F);
  const Color orb = Color::Rgb(0xB06CFF);
  // s runs from 0 at the robe's hem to 1 at the tail's end: the puffs sink from -0.65 to -0.93,
  // narrow from 0.5 to 0.4 and thin from 0.9 to 0.7 alpha. The s in the phase makes the sway
  // travel down the tail.
  for (int i = 0; i < 4; ++i) {
    const float s = float(i) / 3;
    p.Blob({0.12f * std::sin(p.t * 3 + s * 4), -0.65f - 0.28f * s, 0}, 0.5f - 0.1f * s, 0.22f,
           Mix(robeDark, WHITE, 0.1f * s).WithAlpha(0.9f - 0.2f * s));
  }
  p.Poly({{0, 0.95f, 0}, {0.72f, -0.55f, 0}, {-0.72f, -0.55f, 0}}, robe);
  p.Poly({{0, 0.95f, 0}, {0.4f, 0.1f, 0}, {-0.4f, 0.1f, 0}}, robeDark);
  p.Blob({0, 0.28f, 0}, 0.32f, 0.28f, INK);
  p.Eyes({{-0.12f, 0.3f, 0}, {0.12f, 0.3f, 0}}, 0.075f);
  // Uses lift itself instead of Raise, so a throw by either hand swells the orb, from about 0.16
  // to 0.26.
  const float glow = 0.16f + 0.1f * p.lift + 0.03f * std::sin(p.t * 5);
  // The halo goes straight to the canvas without Shade, so it has to multiply in the pose's alpha
  // itself to fade out with a dying boss.
  p.canvas.FillCircle(p.c + Vec3{0, -0.55f, 0}, glow * 2.2f, orb.WithAlpha(0.25f * p.pose.alpha));
  p.Dot({0, -0.55f, 0}, glow, orb);
  p.Dot({-0.04f, -0.5f, 0}, glow * 0.4f, Mix(orb, WHITE, 0.7f));
  // The hands come after the orb so that they overlap its edges and seem to hold it.
  for (const int side : {1, -1}) {
    p.Blob({0.22f * float(side), -0.45f, 0}, 0.12f, 0.09f, Color::Rgb(0x8C7AB8));
  }
}

// Boss4: a golem of cooled lava, glowing through its cracks, fists of rock.
void DrawGolem(const Pen& p) {
  const Color rock = Color::Rgb(0x4A3B38);
  const Color rockLight = Color::Rgb(0x6E5A52);
  const Color lava = Color::Rgb(0xFF7A1A);
  // Swings between 0.2 and 1 and feeds both the cracks and the eyes, which therefore pulse
  // together.
  const float heat = 0.6f + 0.4f * std::sin(p.t * 4);
  DrawBody(p.canvas, p.c, 0.78f, 0.7f, rock, Color::Rgb(0x2A201E), p.pose);
  // Each crack is spelled out as a vector because the loop can only deduce its list type when the
  // elements share one; their point counts may differ.
  for (const auto& crack :
       {std::vector<Vec3>{{-0.5f, 0.3f, 0}, {-0.2f, 0.05f, 0}, {-0.3f, -0.3f, 0}},
        std::vector<Vec3>{{0.45f, 0.35f, 0}, {0.25f, 0, 0}, {0.45f, -0.35f, 0}},
        std::vector<Vec3>{{-0.1f, -0.35f, 0}, {0.1f, -0.6f, 0}}}) {
    p.Line(crack, 0.07f, Mix(lava, Color::Rgb(0xFFE07A), heat));
  }
  for (const int side : {1, -1}) {
    // The fist and its glowing core share one height, from -0.3 at rest to 0.2 at full lift, so
    // the two expressions must change together.
    const float raise = p.Raise(side);
    p.Blob({0.88f * float(side), -0.3f + 0.5f * raise, 0}, 0.3f, 0.26f, rockLight);
    p.Dot({0.88f * float(side), -0.3f + 0.5f * raise, 0}, 0.08f + 0.1f * raise, lava);
  }
  p.Blob({0, 0.3f, 0}, 0.5f, 0.14f, Color::Rgb(0x2A201E));
  // Plain dots in place of Eyes, so that their colour can follow the heat.
  p.Dot({-0.2f, 0.3f, 0}, 0.09f, Mix(lava, WHITE, 0.3f * heat));
  p.Dot({0.2f, 0.3f, 0}, 0.09f, Mix(lava, WHITE, 0.3f * heat));
  DrawMouth(p.canvas, p.c + Vec3{0, -0.1f, 0}, 0.5f, p.pose);
}

// Boss5: a bone witch under a crooked hat, a skull ready in either hand.
void DrawWitch(const Pen& p) {
  const Color cloak = Color::Rgb(0x2F5D50);
  const Color bone = Color::Rgb(0xEDE6D3);
  const Color hat = Color::Rgb(0x1F2A33);
  p.Poly({{-0.7f, -0.8f, 0}, {0.7f, -0.8f, 0}, {0.38f, 0.2f, 0}, {-0.38f, 0.2f, 0}}, cloak);
  p.Blob({0, 0.32f, 0}, 0.38f, 0.36f, bone);
  p.Blob({0, 0.18f, 0}, 0.2f, 0.1f, Color::Rgb(0xD8CDB2));
  p.Eyes({{-0.14f, 0.38f, 0}, {0.14f, 0.38f, 0}}, 0.085f);
  DrawMouth(p.canvas, p.c + Vec3{0, 0.14f, 0}, 0.3f, p.pose);
  p.Poly({{-0.62f, 0.62f, 0}, {0.62f, 0.62f, 0}, {0.44f, 0.72f, 0}, {-0.44f, 0.72f, 0}}, hat);
  // Only the hat's tip moves, between x 0.13 and 0.37, so it leans to the right throughout while
  // the brim stays still.
  const float tip = 0.12f * std::sin(p.t * 1.5f);
  p.Poly({{-0.32f, 0.7f, 0}, {0.32f, 0.7f, 0}, {0.25f + tip, 1.35f, 0}}, hat);
  p.Line({{-0.3f, 0.74f, 0}, {0.3f, 0.74f, 0}}, 0.06f, Color::Rgb(0x9BD36A));
  for (const int side : {1, -1}) {
    const float raise = p.Raise(side);
    const Vec3 hand{0.7f * float(side), -0.3f + 0.5f * raise, 0};
    p.Line({{0.32f * float(side), -0.05f, 0}, hand}, 0.1f, bone);
    p.Blob(hand + Vec3{0, 0.12f, 0}, 0.14f, 0.13f, bone);
    p.Dot(hand + Vec3{-0.05f, 0.14f, 0}, 0.03f, INK);
    p.Dot(hand + Vec3{0.05f, 0.14f, 0}, 0.03f, INK);
  }
}

// Boss6: a shaggy ice yeti with frost-blue hands.
void DrawYeti(const Pen& p) {
  const Color fur = Color::Rgb(0xE8F2FA);
  const Color furShade = Color::Rgb(0xA9C4DA);
  const Color ice = Color::Rgb(0x7FD8FF);
  // Ten tufts, 36 degrees apart, go down before the body, which covers their inner parts and
  // leaves a shaggy fringe.
  for (int i = 0; i < 10; ++i) {
    const float a = TWO_PI * float(i) / 10;
    p.Blob({std::cos(a) * 0.72f, std::sin(a) * 0.62f, 0}, 0.24f, 0.22f, furShade);
  }
  DrawBody(p.canvas, p.c, 0.76f, 0.68f, fur, furShade, p.pose);
  p.Blob({0, 0.16f, 0}, 0.44f, 0.32f, Color::Rgb(0x8FB2CC));
  p.Eyes({{-0.16f, 0.24f, 0}, {0.16f, 0.24f, 0}}, 0.1f);
  DrawMouth(p.canvas, p.c + Vec3{0, 0.02f, 0}, 0.4f, p.pose);
  for (const int side : {-1, 1}) {
    p.Poly({{0.12f * float(side), -0.05f, 0},
            {0.2f * float(side), -0.05f, 0},
            {0.16f * float(side), -0.16f, 0}},
           WHITE);
    const float raise = p.Raise(side);
    const Vec3 hand{0.92f * float(side), -0.25f + 0.55f * raise, 0};
    p.Blob(hand, 0.22f, 0.2f, furShade);
    // The ice spike grows with the throw: its tip is 0.02 above its base at rest and 0.4 above it
    // at full lift.
    p.Poly({hand + Vec3{-0.1f, 0.1f, 0}, hand + Vec3{0.1f, 0.1f, 0},
            hand + Vec3{0, 0.38f * raise + 0.12f, 0}},
           ice);
  }
}

// Boss7: a horned dragon's head with a jaw that glows before it breathes.
void DrawDragon(const Pen& p) {
  const Color scale = Color::Rgb(0xC8342E);
  const Color scaleDark = Color::Rgb(0x7C1C1C);
  const Color horn = Color::Rgb(0xF1D9A0);
  // Horns and wings are painted before the head so that it covers their roots.
  for (const int side : {1, -1}) {
    p.Poly({{0.35f * float(side), 0.5f, 0},
            {0.75f * float(side), 1.1f, 0},
            {0.55f * float(side), 0.45f, 0}},
           horn);
    // The side shifts the phase, so the two wings beat out of step. Only the outer two corners
    // move; the root stays on the body.
    const float flap = 0.15f * std::sin(p.t * 3 + float(side));
    p.Poly({{0.6f * float(side), 0.1f, 0},
            {1.15f * float(side), 0.55f + flap, 0},
            {1.05f * float(side), -0.2f + flap, 0}},
           scaleDark);
  }
  DrawBody(p.canvas, p.c, 0.7f, 0.62f, scale, scaleDark, p.pose);
  // Lift starts a throw at 0 and peaks midway, while recoil starts at 1 and fades. Taking the
  // larger opens the jaw at once and holds it through the throw; no hand matters here.
  const float open = std::max(p.lift, p.pose.recoil);
  p.Poly({{-0.38f, -0.3f, 0},
          {0.38f, -0.3f, 0},
          {0.22f, -0.62f - 0.2f * open, 0},
          {-0.22f, -0.62f - 0.2f * open, 0}},
         Color::Rgb(0xE2574C));
  p.Blob({0, -0.5f - 0.08f * open, 0}, 0.16f, 0.05f + 0.1f * open,
         Mix(Color::Rgb(0x3A0E18), Color::Rgb(0xFFB23A), open));
  p.Dot({-0.12f, -0.36f, 0}, 0.04f, INK);
  p.Dot({0.12f, -0.36f, 0}, 0.04f, INK);
  p.Eyes({{-0.26f, 0.18f, 0}, {0.26f, 0.18f, 0}}, 0.11f);
  p.Line({{-0.42f, 0.36f, 0}, {-0.12f, 0.28f, 0}}, 0.07f, scaleDark);
  p.Line({{0.42f, 0.36f, 0}, {0.12f, 0.28f, 0}}, 0.07f, scaleDark);
}

// Boss8: a fire crab with two great claws, one raised for each throw.
void DrawCrab(const Pen& p) {
  const Color shell = Color::Rgb(0xE8702A);
  const Color shellDark = Color::Rgb(0x9E3F12);
  for (const int side : {1, -1}) {
    for (int leg = 0; leg < 3; ++leg) {
      const float y = -0.2f - 0.18f * float(leg);
      // Only the knee takes the kick; hip and foot stay put. Leg plus side sets the phase, so the
      // right side's first leg moves in step with the left side's last, both at 1.
      const float kick = 0.06f * std::sin(p.t * 6 + float(leg) + float(side));
      p.Line({{0.45f * float(side), y, 0},
              {0.85f * float(side), y - 0.15f + kick, 0},
              {0.95f * float(side), y - 0.4f, 0}},
             0.07f, shellDark);
    }
    const float raise = p.Raise(side);
    const Vec3 claw{0.95f * float(side), 0.05f + 0.5f * raise, 0};
    p.Line({{0.5f * float(side), 0, 0}, claw}, 0.12f, shellDark);
    p.Blob(claw, 0.3f, 0.22f, shell);
    // The pincer's tip gains 0.15 on top of the claw's own rise, so the claw opens as it goes up.
    p.Poly({claw + Vec3{0.05f * float(side), 0.05f, 0},
            claw + Vec3{0.38f * float(side), 0.2f + 0.15f * raise, 0},
            claw + Vec3{0.25f * float(side), -0.02f, 0}},
           shellDark);
  }
  DrawBody(p.canvas, p.c, 0.62f, 0.45f, shell, shellDark, p.pose);
  for (const int side : {1, -1}) {
    p.Line({{0.16f * float(side), 0.3f, 0}, {0.22f * float(side), 0.62f, 0}}, 0.05f, shellDark);
  }
  // Placed to cover the upper ends of the stalks, which stop at 0.62.
  p.Eyes({{-0.22f, 0.64f, 0}, {0.22f, 0.64f, 0}}, 0.09f);
  DrawMouth(p.canvas, p.c + Vec3{0, -0.05f, 0}, 0.36f, p.pose);
}

// Boss10: a floating storm engine, a brass sphere with spinning blades and a lightning core.
void DrawEngine(const Pen& p) {
  const Color brass = Color::Rgb(0xC9A227);
  const Color steel = Color::Rgb(0x4F5B70);
  const Color bolt = Color::Rgb(0xFFF27A);
  const float spin = p.t * 4;
  // Three blades a third of a turn apart. Their tips follow an ellipse 0.7 wide but only 0.12
  // high, so the rotor looks seen almost from the side; one turn takes about 1.6 seconds.
  for (int i = 0; i < 3; ++i) {
    const float a = spin + TWO_PI * float(i) / 3;
    p.Line({{0, 0.8f, 0}, {std::cos(a) * 0.7f, 0.8f + std::sin(a) * 0.12f, 0}}, 0.09f, steel);
  }
  p.Line({{0, 0.55f, 0}, {0, 0.8f, 0}}, 0.08f, steel);
  DrawBody(p.canvas, p.c, 0.68f, 0.6f, brass, Color::Rgb(0x7A5F12), p.pose);
  for (const int side : {1, -1}) {
    const float raise = p.Raise(side);
    p.Blob({0.72f * float(side), -0.35f + 0.35f * raise, 0}, 0.18f, 0.18f, steel);
    p.Dot({0.72f * float(side), -0.35f + 0.35f * raise, 0}, 0.07f + 0.07f * raise, bolt);
  }
  p.Blob({0, 0.1f, 0}, 0.42f, 0.3f, steel);
  const float flicker = 0.5f + 0.5f * std::sin(p.t * 17);
  p.Line({{-0.2f, 0.25f, 0}, {0.02f, 0.08f, 0}, {-0.08f, 0, 0}, {0.2f, -0.12f, 0}}, 0.05f,
         Mix(bolt, WHITE, flicker));
  p.Eyes({{-0.3f, 0.22f, 0}, {0.3f, 0.22f, 0}}, 0.08f);
  DrawMouth(p.canvas, p.c + Vec3{0, -0.3f, 0}, 0.34f, p.pose);
}

// There is no default: a kind without a case gets its shadow and effects but no body. A new kind
// needs a case here and an entry in KindColor.
void DrawCreature(BossKind kind, const Pen& pen) {
  switch (kind) {
    case BossKind::Boss1plus:
      return DrawTiki(pen);
    case BossKind::Boss2:
      return DrawSorcerer(pen);
    case BossKind::Boss4:
      return DrawGolem(pen);
    case BossKind::Boss5:
      return DrawWitch(pen);
    case BossKind::Boss6:
      return DrawYeti(pen);
    case BossKind::Boss7:
      return DrawDragon(pen);
    case BossKind::Boss8:
      return DrawCrab(pen);
    case BossKind::Boss10:
      return DrawEngine(pen);
  }
}

// Each kind's colour for its glow and its death burst.
Color KindColor(BossKind kind) {
  // Indexed by the kind's numeric value, so the entries must keep the enum's order. They echo the
  // creatures' accents: the first is the tiki's flame, the second the sorcerer's orb, the last the
  // engine's bolt.
  constexpr Color COLORS[BOSS_KINDS] = {
      Color::Rgb(0xFFB23A), Color::Rgb(0xB06CFF), Color::Rgb(0xFF7A1A), Color::Rgb(0x9BD36A),
      Color::Rgb(0x7FD8FF), Color::Rgb(0xFF5A3A), Color::Rgb(0xFF8A2A), Color::Rgb(0xFFF27A)};
  return COLORS[int(kind)];
}

}  // namespace

// Answers 1 for right, -1 for left and 0 when nothing is being thrown, judged by the name of the
// animation on track 0. A missing boss or skeleton also gives 0, which leaves both hands at rest.
int FamilyBossView::ThrowingHand() const {
  const FamilyBoss* boss = boss_.Get();
  const auto* skeleton = gameObject()->GetComponent<SkeletonAnimation>();
  if (!boss || !skeleton) {
    return 0;
  }
  const std::string current = skeleton->GetCurrent(0);
  const FamilyMember& member = boss->Member();
  if (current.empty() || current == "idle") {
    return 0;
  }
  // A name settles the hand only if the two throws have different animations. When they share one,
  // this test and the next both fail and the boss's own flag decides below.
  if (current == member.fireRight && current != member.fireLeft) {
    return 1;
  }
  if (current == member.fireLeft && current != member.fireRight) {
    return -1;
  }
  if (current == member.fireRight) {
    // One animation for both hands: the shot just thrown tells which (Canfire has flipped).
    return boss->Canfire ? -1 : 1;
  }
  // Some other animation, such as the hit reaction, raises no hand.
  return 0;
}

void FamilyBossView::Draw(Canvas& canvas) {
  // The boss is searched for once, at the first draw, so one added to the object later is not
  // found. The pointer is still tested every frame, and without a boss nothing is painted.
  if (!lookedUp_) {
    boss_.Reset(gameObject()->GetComponent<FamilyBoss>());
    lookedUp_ = true;
  }
  const FamilyBoss* boss = boss_.Get();
  if (!boss) {
    return;
  }
  World& world = gameObject()->world();
  CreaturePose pose = CreatureKit::ReadCreaturePose(*gameObject());
  float lift = 0;
  if (const auto* skeleton = gameObject()->GetComponent<SkeletonAnimation>()) {
    const std::string current = skeleton->GetCurrent(0);
    const float t = skeleton->TrackTime(0);
    const FamilyMember& member = boss->Member();
    if (current == member.fireRight || current == member.fireLeft) {
      // Up and back down over the throw.
      lift = std::sin(3.1415927f * Clamp01(t / 0.5f));
      // The larger value wins, so a stronger recoil already in the pose is not cut short.
      pose.recoil = std::max(pose.recoil, Clamp01(1 - t / CreatureKit::RECOIL_SECONDS));
    } else if (current == member.hitAnimation) {
      pose.hurt = std::max(pose.hurt, Clamp01(1 - t / CreatureKit::HURT_SECONDS));
    }
  }
  // A negative time means the death has not been seen yet. The first frame that finds the boss
  // dead fixes the moment, and later frames measure the fade from it without restarting.
  if (boss->isDead && deathTime_ < 0) {
    deathTime_ = world.Time();
  }
  if (deathTime_ >= 0) {
    pose.dying = world.Time() - deathTime_;
    pose.alpha = Clamp01(1 - pose.dying / CreatureKit::DEATH_SECONDS);
  }
  const BossKind kind = boss->Kind();
  // Shadow and glow lie behind the creature, morph and death burst in front of it. The pose must
  // have its recoil, hurt and death values before any of these calls, since all of them read it.
  CreatureKit::DrawShadow(canvas, pose.center, 0.8f, pose);
  CreatureKit::DrawGlow(canvas, pose.center, 1.0f, KindColor(kind), pose);
  // Filled by position, so the values must follow the order of Pen's fields.
  const Pen pen{canvas, pose, pose.center, ThrowingHand(), world.Time(), lift};
  DrawCreature(kind, pen);
  CreatureKit::DrawMorph(canvas, pose.center, 0.9f, pose);
  CreatureKit::DrawDeathBurst(canvas, pose.center, 0.9f, KindColor(kind), pose);
}

void ProtectRingView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const Vec3 c = obj.Position();
  const float t = obj.world().Time();
  const Color shield = Color::Rgb(0x6FE0FF);
  // A faint disc whose alpha breathes between 0.08 and 0.16, laid down before the plates so they
  // stay crisp on top.
  canvas.FillCircle(c, radius, shield.WithAlpha(0.12f + 0.04f * std::sin(t * 6)));
  constexpr int PLATES = 12;
  for (int i = 0; i < PLATES; ++i) {
    // Plates sit 30 degrees apart and circle together at 1.2 radians a second, a full turn in
    // about 5.2 seconds. The angle comes from the world's clock, so the view keeps no state of its
    // own.
    const float a = t * 1.2f + TWO_PI * float(i) / PLATES;
    const Vec3 at = c + Vec3{std::cos(a), std::sin(a), 0} * radius;
    std::vector<Vec3> hex = Ellipse(at, 0.17f, 0.17f, 6);
    canvas.FillPolygon(hex, Mix(shield, WHITE, 0.35f).WithAlpha(0.75f));
    // Repeating the first corner closes the outline, as a polyline ends at its last point. It is
    // added after the fill, which needs only the six corners.
    hex.push_back(hex.front());
    canvas.DrawPolyline(hex, 0.03f, WHITE.WithAlpha(0.9f));
  }
}

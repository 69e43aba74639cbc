/*
 * Checks the look of the game without a window. It measures how far apart the ball colours stay
 * for four kinds of colour vision, then compares band images by id. Through a shared fixture it
 * renders one small scene repeatedly, changing one thing between renders and comparing pixels, so
 * each expectation rests on a difference rather than a stored picture. The particle tests step a
 * world by hand and check lifetimes, the particle cap and that effects leave the world's random
 * sequence untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "chain/CoverLook.h"
#include "chain/Sphere.h"
#include "engine/World.h"
#include "platform/Offscreen.h"
#include "scenes/BallArt.h"
#include "scenes/BallView.h"
#include "scenes/DecorationViews.h"
#include "scenes/EffectTemplates.h"
#include "scenes/Palette.h"
#include "scenes/Particles.h"
#include "scenes/PixelArt.h"
#include "support/NullCanvas.h"

namespace {

// ---- palette ------------------------------------------------------------------------------

using Matrix = std::array<std::array<float, 3>, 3>;

// CIELAB of an sRGB colour seen through a colour-vision matrix (Machado et al. 2009, full
// severity, applied in linear light).
std::array<float, 3> SeenLab(Color c, const Matrix& m) {
  // The matrices apply to linear light, so the channels are linearised before any mixing.
  const float rgb[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
  float s[3];
  for (int i = 0; i < 3; ++i) {
    // Negative weights can push a channel outside 0 to 1: full linear blue under the protanopia
    // matrix gives -0.204868 for red and 1.051998 for blue. Clamping brings such results back to
    // what a display can show.
    s[i] = Saturate(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2]);
  }
  // Dividing x by 0.9505 and z by 1.089 scales them so that white gives 1 on all three axes, which
  // makes greys come out with a and b near 0.
  const float x = (0.4124f * s[0] + 0.3576f * s[1] + 0.1805f * s[2]) / 0.9505f;
  const float y = 0.2126f * s[0] + 0.7152f * s[1] + 0.0722f * s[2];
  const float z = (0.0193f * s[0] + 0.1192f * s[1] + 0.9505f * s[2]) / 1.089f;
  // The cube root is too steep near black, so a straight line takes over there. The two meet at
  // the threshold: both give about 0.207 at 0.008856.
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

TEST(Palette, BallColorsStayApartForColorBlindPlayers) {
  const std::array<std::pair<const char*, Matrix>, 4> visions = {{
      {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
      {"deuteranopia",
       {{{0.367322f, 0.860646f, -0.227968f},
         {0.280085f, 0.672501f, 0.047413f},
         {-0.011820f, 0.042940f, 0.968881f}}}},
      {"protanopia",
       {{{0.152286f, 1.052583f, -0.204868f},
         {0.114503f, 0.786281f, 0.099216f},
         {-0.003882f, -0.048116f, 1.051998f}}}},
      {"tritanopia",
       {{{1.255528f, -0.076749f, -0.178779f},
         {-0.078411f, 0.930809f, 0.147602f},
         {0.004733f, 0.691367f, 0.303900f}}}},
  }};
  for (const auto& [name, matrix] : visions) {
    for (int a = 0; a < Palette::BALL_COLORS; ++a) {
      // Starting at a + 1 visits each pair once and keeps a colour from being compared with
      // itself, where the distance would be 0.
      for (int b = a + 1; b < Palette::BALL_COLORS; ++b) {
        const auto la = SeenLab(Palette::Ball(a), matrix), lb = SeenLab(Palette::Ball(b), matrix);
        // Straight-line distance in Lab, where black to white alone spans 100.
        const float distance = std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
        EXPECT_GT(distance, 20) << name << ": colours " << a << " and " << b;
      }
    }
  }
}

// ---- the spinning band ------------------------------------------------------------------------

TEST(BallArt, BandFrameFollowsTheBandAxis) {
  ImageStore images;
  NullCanvas canvas(images);
  const BallArt& art = BallArt::For(canvas);
  // Ids are compared, not pixels, so equality here means the very same image is reused.
  auto band = [&](Vec3 axis) { return art.Band(canvas, BallArt::BandShade::Dark, axis).id; };
  // Either end of the axis gives the same band.
  EXPECT_EQ(band({0.3f, 0.4f, -0.8f}), band({-0.3f, -0.4f, 0.8f}));
  // Facing the viewer (a ring at the rim) differs from lying in the board's plane (a stripe).
  EXPECT_NE(band({0, 0, -1}), band({1, 0, 0}));
  // A stripe across differs from a stripe down.
  EXPECT_NE(band({1, 0, 0}), band({0, 1, 0}));
  // With z at 0 its sign cannot tell the two ends apart, so this covers what a choice made on z
  // alone would miss.
  EXPECT_EQ(band({1, 0, 0}), band({-1, 0, 0}));
  // Light bands are other images.
  EXPECT_NE(art.Band(canvas, BallArt::BandShade::Light, {1, 0, 0}).id, band({1, 0, 0}));
}

// 100 pixels per world unit around one ball at the origin.
class OneBall : public testing::Test {
 protected:
  OneBall() {
    // An orthographic size of 0.4 is half the view's height, so 80 pixels cover 0.8 units, and the
    // ball's centre falls at pixel (40, 40).
    world.screenWidth = world.screenHeight = 80;
    world.mainCamera.orthographicSize = 0.4f;
    ball = world.CreateObject("ball");
    ball->AddComponent<Sphere>()->type = SphereType::Sphere2;
    ball->AddComponent<BallView>();
  }
  OffscreenImage Render() {
    OffscreenImage image;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns an image.
    EXPECT_TRUE(RenderOffscreen(world, images, 80, 80, image));
    return image;
  }
  static int Brightness(std::uint32_t p) {
    // Adds the three upper bytes and leaves out the lowest, giving 0 to 765.
    return int(p >> 24) + int((p >> 16) & 255) + int((p >> 8) & 255);
  }
  static std::pair<int, int> Brightest(const OffscreenImage& image) {
    std::pair<int, int> best{0, 0};
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // The strict comparison keeps the first of equally bright pixels in row order, so two
        // renders with the same highlight yield the same point.
        if (Brightness(image.At(x, y)) > Brightness(image.At(best.first, best.second))) {
          best = {x, y};
        }
      }
    }
    return best;
  }

  World world;
  ImageStore images;
  GameObject* ball = nullptr;
};

TEST_F(OneBall, SpinTurnsTheBandWhileTheHighlightStays) {
  const OffscreenImage before = Render();
  ball->SetRotation(Quat::Euler(70, 0, 0));
  const OffscreenImage after = Render();
  int changed = 0;
  for (std::size_t i = 0; i < before.rgba.size(); ++i) {
    changed += Brightness(before.rgba[i]) != Brightness(after.rgba[i]);
  }
  EXPECT_GT(changed, 100) << "the band did not move";
  // The highlight sits up and to the left of the centre whatever the spin.
  const auto [hx, hy] = Brightest(before);
  EXPECT_EQ(Brightest(after), std::pair(hx, hy));
  EXPECT_LT(hx, 40);
  EXPECT_LT(hy, 40);
}

TEST_F(OneBall, ExplodingBallFlashesAndDestroyedBallIsGone) {
  const OffscreenImage rolling = Render();
  ball->GetComponent<Sphere>()->status = SphereStatus::Exploding;
  const OffscreenImage exploding = Render();
  // The sample lies 8 pixels right of and below the centre, on the opposite side from the
  // highlight, so the flash has to brighten the body of the ball.
  EXPECT_GT(Brightness(exploding.At(48, 48)), Brightness(rolling.At(48, 48)));
  ball->GetComponent<Sphere>()->status = SphereStatus::Destroyed;
  const OffscreenImage gone = Render();
  // The corner stands for the bare background, which must show at the centre too.
  EXPECT_EQ(gone.At(40, 40), gone.At(0, 0));
}

TEST_F(OneBall, CoversShowOnlyForTheirKnownLooks) {
  ball->SetActive(false);
  GameObject* cover = world.CreateObject("cover");
  auto* look = cover->AddComponent<CoverLook>();
  cover->AddComponent<CoverView>();
  // The baseline already contains the cover object, so later differences come from its sprite
  // alone.
  const OffscreenImage empty = Render();
  for (const char* sprite : {"IceCover1", "IceCover3", "ProtectCover2"}) {
    look->sprite = sprite;
    EXPECT_NE(Render().rgba, empty.rgba) << sprite;
  }
  // Names beyond the looks (a record with too many layers) show nothing, and never crash.
  for (const char* sprite : {"IceCover4", "IceCover0", "ProtectCover", "Bogus", ""}) {
    // The first name here follows a look that was showing, so the view also has to clear its
    // earlier image.
    look->sprite = sprite;
    EXPECT_EQ(Render().rgba, empty.rgba) << sprite;
  }
}

// ---- particles --------------------------------------------------------------------------------

TEST(Particles, BurstFadesAndTheEffectRemovesItself) {
  World world;
  RegisterEffectTemplates(world.templates());
  GameObject* effect = world.Instantiate("SphereExplosion");
  ASSERT_NE(effect, nullptr);
  // The reference turns false once the object is destroyed, while the raw pointers would dangle;
  // they are not used after the loop begins.
  Ref<GameObject> alive(effect);
  const auto* system = effect->GetComponent<ParticleSystem>();
  world.Step();
  EXPECT_GT(system->Particles().size(), 10u);
  for (int i = 0; i < 120 && alive; ++i) {
    world.Step();
  }
  EXPECT_FALSE(alive) << "the effect outlived its particles";
}

TEST(Particles, RepeatingEffectKeepsGoingUntilRemoved) {
  World world;
  RegisterEffectTemplates(world.templates());
  Ref<GameObject> warning(world.Instantiate("SmokeHole"));
  for (int i = 0; i < 300; ++i) {
    world.Step();
  }
  // Fatal, since the next lines dereference the reference.
  ASSERT_TRUE(warning);
  EXPECT_GT(warning->GetComponent<ParticleSystem>()->Particles().size(), 5u);
  EXPECT_LE(warning->GetComponent<ParticleSystem>()->Particles().size(),
            ParticleSystem::MAX_PARTICLES);
}

TEST(Particles, EffectsNeverDrawFromTheGamesRandomSource) {
  World plain(42);
  World withEffects(42);
  RegisterEffectTemplates(withEffects.templates());
  for (const char* name : {"SphereExplosion", "BombExplosion", "ColorExplosion", "BreakIce0"}) {
    ASSERT_NE(withEffects.Instantiate(name), nullptr) << name;
  }
  for (int i = 0; i < 30; ++i) {
    plain.Step();
    withEffects.Step();
  }
  // Equal seeds and equal step counts leave both generators at the same place, so a single extra
  // draw by an effect would shift the sequence and make these values differ.
  EXPECT_EQ(plain.random.NextU64(), withEffects.random.NextU64());
}

}  // namespace

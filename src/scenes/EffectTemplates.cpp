/*
 * Builds the game's effects as objects holding particle bursts and registers each builder under
 * the name that effects are instantiated by. Most builders start from a Dots or Ring preset,
 * adjust settings such as life, gravity or whitening, and pass the list to BuildParticleEffect;
 * the smoke hole sets up its particle system itself because it also repeats. The builders keep no
 * state between calls, so each call sets up its bursts afresh.
 */
#include "scenes/EffectTemplates.h"

#include <string>
#include <utility>
#include <vector>

#include "scenes/Palette.h"
#include "scenes/Particles.h"

namespace {

// All three bursts are white and differ in opacity, not hue, so the ball's colour can come from
// the system's tint.
GameObject* BuildSphereExplosion(World& world) {
  ParticleBurst sparks = ParticleBurst::Dots(14, 1.5f, 4.0f, 0.24f, {1, 1, 1, 1});
  sparks.lifeMin = 0.3f;
  sparks.lifeMax = 0.55f;
  sparks.whiten = 0.5f;
  return BuildParticleEffect(world, "SphereExplosion",
                             {ParticleBurst::Ring(0.3f, 1.3f, 0.28f, {1, 1, 1, 0.8f}), sparks,
                              ParticleBurst::Dots(6, 0.3f, 1.0f, 0.5f, {1, 1, 1, 0.5f})});
}

GameObject* BuildBombExplosion(World& world) {
  ParticleBurst fire = ParticleBurst::Dots(40, 2.0f, 7.5f, 0.45f, Color::Rgb(0xFF8A1F));
  fire.lifeMin = 0.35f;
  fire.lifeMax = 0.8f;
  fire.whiten = 0.6f;
  ParticleBurst smoke = ParticleBurst::Dots(14, 0.4f, 1.6f, 0.9f, Color::Rgb(0x3A3430, 0.55f));
  smoke.sizeEnd = 1.4f;
  smoke.lifeMin = 0.7f;
  smoke.lifeMax = 1.2f;
  smoke.gravity = -0.6f;  // smoke rises up the screen a little
  smoke.whiten = 0;
  ParticleBurst embers = ParticleBurst::Dots(16, 3.0f, 6.0f, 0.12f, Color::Rgb(0xFFE07A));
  // Positive gravity pulls down, the opposite of the smoke's -0.6, so the embers fly out and then
  // fall.
  embers.gravity = 6;
  embers.drag = 1;
  embers.lifeMax = 1.0f;
  return BuildParticleEffect(
      world, "BombExplosion",
      {smoke, ParticleBurst::Ring(0.5f, 3.2f, 0.35f, Color::Rgb(0xFFD27A)), fire, embers});
}

GameObject* BuildHiddenExplosion(World& world) {
  ParticleBurst puff = ParticleBurst::Dots(12, 0.6f, 2.0f, 0.35f, Color::Rgb(0xB9A8FF, 0.8f));
  puff.sizeEnd = 0.1f;
  return BuildParticleEffect(world, "HiddenExplosion",
                             {ParticleBurst::Ring(0.3f, 1.0f, 0.3f, Color::Rgb(0xD9CCFF)), puff});
}

GameObject* BuildColorExplosion(World& world) {
  std::vector<ParticleBurst> bursts = {ParticleBurst::Ring(0.3f, 1.2f, 0.3f, {1, 1, 1, 0.9f})};
  // Sparks in every ball colour.
  for (const Color c : Palette::BALL) {
    // One burst per palette colour, since a burst is made with a single colour; a colour added to
    // the palette brings its own four sparks here.
    bursts.push_back(ParticleBurst::Dots(4, 1.2f, 3.2f, 0.2f, c));
  }
  return BuildParticleEffect(world, "ColorExplosion", std::move(bursts));
}

GameObject* BuildLongSameExplosion(World& world) {
  ParticleBurst gold = ParticleBurst::Dots(36, 2.5f, 6.5f, 0.3f, Color::Rgb(0xFFD24A));
  gold.lifeMin = 0.5f;
  gold.lifeMax = 0.9f;
  gold.gravity = 2.5f;
  gold.whiten = 0.7f;
  return BuildParticleEffect(
      world, "LongSameExplosion",
      {ParticleBurst::Ring(0.4f, 3.0f, 0.4f, Color::Rgb(0xFFE9A0)),
       ParticleBurst::Ring(0.2f, 2.0f, 0.55f, Color::Rgb(0xFFFFFF, 0.6f)), gold});
}

GameObject* BuildSmokeHole(World& world) {
  GameObject* obj = world.CreateObject("SmokeHole");
  auto* system = obj->AddComponent<ParticleSystem>();
  ParticleBurst warning = ParticleBurst::Dots(3, 0.3f, 1.1f, 0.45f, Color::Rgb(0xFF3A1A, 0.8f));
  warning.spread = 0.3f;
  warning.gravity = -0.8f;
  warning.lifeMin = 0.5f;
  warning.lifeMax = 0.9f;
  warning.sizeEnd = 0.12f;
  system->repeating = warning;
  // Much shorter than the dots' lives of 0.5 to 0.9, so about six or more repeats overlap and the
  // stream has no gaps.
  system->repeatInterval = 0.08f;
  system->bursts = {ParticleBurst::Ring(0.4f, 1.6f, 0.5f, Color::Rgb(0xFF5A2A))};
  obj->AddComponent<ParticleView>();
  return obj;
}

GameObject* BuildBreak(World& world, const std::string& name, Color color, int layersLeft) {
  // Fewer layers left means more shards: 8 with two left, 12 with one, 16 when the last layer
  // goes. layersLeft must stay below 4, or the count drops to zero or less.
  ParticleBurst shards = ParticleBurst::Dots(8 + 4 * (2 - layersLeft), 1.5f, 3.5f, 0.16f, color);
  shards.gravity = 5;
  shards.drag = 1.5f;
  return BuildParticleEffect(world, name, {ParticleBurst::Ring(0.5f, 1.0f, 0.22f, color), shards});
}

}  // namespace

void RegisterEffectTemplates(TemplateRegistry& templates) {
  templates.Register("SphereExplosion", BuildSphereExplosion);
  templates.Register("BombExplosion", BuildBombExplosion);
  templates.Register("HiddenExplosion", BuildHiddenExplosion);
  templates.Register("ColorExplosion", BuildColorExplosion);
  templates.Register("LongSameExplosion", BuildLongSameExplosion);
  templates.Register("SmokeHole", BuildSmokeHole);
  for (int left = 0; left <= 2; ++left) {
    const std::string ice = "BreakIce" + std::to_string(left);
    const std::string protect = "BreakProtect" + std::to_string(left);
    // The name and layer count are captured by value because the builder can run after this loop's
    // variables are gone.
    templates.Register(
        ice, [ice, left](World& w) { return BuildBreak(w, ice, Color::Rgb(0xCFF4FF), left); });
    templates.Register(protect, [protect, left](World& w) {
      return BuildBreak(w, protect, Color::Rgb(0xF2C14A), left);
    });
  }
}

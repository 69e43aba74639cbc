#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Object.h"

// One burst of a particle effect: glowing dots that fly out from the effect's position, slow
// down, fall and fade; or a single shock-wave ring that grows.
struct ParticleBurst {
  enum class Shape { Dot, Ring };
  Shape shape = Shape::Dot;
  int count = 12;
  float speedMin = 1, speedMax = 3;  // world units per second
  float lifeMin = 0.35f, lifeMax = 0.6f;
  float sizeStart = 0.22f, sizeEnd = 0.04f;  // world units across
  float spread = 0;                          // particles start this far from the centre, at random
  float gravity = 0;                         // world units per second squared, downward
  float drag = 3;                            // share of the speed lost per second
  Color color{1, 1, 1, 1};
  // Each particle's colour is moved toward white by up to this much, for sparkle.
  float whiten = 0.3f;

  // `count` dots flying out at speeds between the two, starting `size` across.
  static ParticleBurst Dots(int count, float speedMin, float speedMax, float size, Color color);
  // One ring growing from `from` to `to` across in `life` seconds, never whitened.
  static ParticleBurst Ring(float from, float to, float life, Color color);
};

// Runs a particle effect: the bursts fire once when the effect starts, the repeating burst
// (if any) fires every `repeatInterval` seconds, and without one the object goes when the
// last particle has faded. Particles live in world space, so moving the object later does
// not drag them. Cosmetic randomness comes from its own generator, never the game's, so
// effects never change a run.
class ParticleSystem : public Behaviour {
 public:
  static constexpr std::size_t MAX_PARTICLES = 256;

  struct Particle {
    Vec3 position, velocity;
    float age = 0, life = 1;
    float sizeStart = 0, sizeEnd = 0;
    float drag = 0, gravity = 0;
    Color color;
    ParticleBurst::Shape shape = ParticleBurst::Shape::Dot;
  };

  std::vector<ParticleBurst> bursts;
  ParticleBurst repeating;
  float repeatInterval = 0;  // 0: no repeating burst
  // Multiplies the colour of every burst fired from now on (an explosion takes its ball's).
  Color tint{1, 1, 1, 1};

  void Start() override;
  void Update() override;

  void Emit(const ParticleBurst& burst);
  const std::vector<Particle>& Particles() const { return particles_; }

 private:
  float Random01();

  std::vector<Particle> particles_;
  std::uint32_t randomState_ = 0;
  float untilRepeat_ = 0;
};

// A one-off effect: its bursts fire where it is placed, and it goes when they have faded.
GameObject* BuildParticleEffect(World& world, const std::string& name,
                                std::vector<ParticleBurst> bursts);

// Draws the particles of the ParticleSystem on its object.
class ParticleView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;

 private:
  Ref<ParticleSystem> system_;
  bool lookedUp_ = false;
};

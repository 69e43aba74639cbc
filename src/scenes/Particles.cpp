/*
 * Runs and draws short particle effects. An effect object carries a system, which fires its bursts
 * on start and then ages, moves and removes particles on each update, and a view, which reads that
 * list and draws one image per particle. A system without a repeating burst destroys its own
 * object once the list is empty.
 */
#include "scenes/Particles.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/World.h"
#include "scenes/BallArt.h"
#include "scenes/PixelArt.h"

ParticleBurst ParticleBurst::Dots(int count, float speedMin, float speedMax, float size,
                                  Color color) {
  ParticleBurst b;
  b.count = count;
  b.speedMin = speedMin;
  b.speedMax = speedMax;
  b.sizeStart = size;
  b.color = color;
  return b;
}

ParticleBurst ParticleBurst::Ring(float from, float to, float life, Color color) {
  ParticleBurst b;
  b.shape = Shape::Ring;
  b.sizeStart = from;
  b.sizeEnd = to;
  // Equal limits give the ring exactly this life, whatever the random draw.
  b.lifeMin = b.lifeMax = life;
  b.color = color;
  b.whiten = 0;
  return b;
}

GameObject* BuildParticleEffect(World& world, const std::string& name,
                                std::vector<ParticleBurst> bursts) {
  GameObject* obj = world.CreateObject(name);
  obj->AddComponent<ParticleSystem>()->bursts = std::move(bursts);
  obj->AddComponent<ParticleView>();
  return obj;
}

void ParticleSystem::Start() {
  particles_.reserve(MAX_PARTICLES);
  // The multiplier spreads neighbouring object ids far apart. The lowest bit is forced on because
  // a xorshift state of zero would stay zero for good.
  randomState_ = std::uint32_t(gameObject()->Id() * 2654435761u) | 1u;
  for (const ParticleBurst& burst : bursts) {
    Emit(burst);
  }
  // Already due, so a repeating burst first fires on the first update.
  untilRepeat_ = 0;
}

float ParticleSystem::Random01() {
  // xorshift32: small, fast and separate from the game's random source.
  randomState_ ^= randomState_ << 13;
  randomState_ ^= randomState_ >> 17;
  randomState_ ^= randomState_ << 5;
  return float(randomState_ >> 8) / float(1u << 24);
}

void ParticleSystem::Emit(const ParticleBurst& burst) {
  const Vec3 origin = gameObject()->Position();
  const int count = burst.shape == ParticleBurst::Shape::Ring ? 1 : burst.count;
  // A full list cuts the burst short: with 250 particles alive, a burst of 12 adds only 6.
  for (int i = 0; i < count && particles_.size() < MAX_PARTICLES; ++i) {
    Particle p;
    const float a = Random01() * 6.2831853f;
    const Vec3 direction{std::cos(a), std::sin(a), 0};
    p.position = origin + direction * (burst.spread * Random01());
    const float speed = burst.speedMin + (burst.speedMax - burst.speedMin) * Random01();
    p.velocity = burst.shape == ParticleBurst::Shape::Ring ? Vec3{} : direction * speed;
    // The lower limit also keeps the view's division of age by life away from zero.
    p.life = std::max(0.05f, burst.lifeMin + (burst.lifeMax - burst.lifeMin) * Random01());
    p.sizeStart = burst.sizeStart;
    p.sizeEnd = burst.sizeEnd;
    p.drag = burst.drag;
    p.gravity = burst.gravity;
    const Color c{burst.color.r * tint.r, burst.color.g * tint.g, burst.color.b * tint.b,
                  burst.color.a * tint.a};
    p.color = Mix(c, Color{1, 1, 1, c.a}, burst.whiten * Random01());
    p.shape = burst.shape;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = world().DeltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    // Held at zero so that a long frame stops a particle and does not throw it backwards: drag 3
    // over half a second would give a factor of -0.5.
    p.velocity = p.velocity * std::max(0.0f, 1 - p.drag * dt);
    p.velocity.y -= p.gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (repeatInterval > 0) {
    untilRepeat_ -= dt;
    if (untilRepeat_ <= 0) {
      Emit(repeating);
      // Adding the interval keeps the overshoot, so the rhythm does not drift: at -0.1 with an
      // interval of 0.5 the next wait is 0.4. At most one burst fires per update.
      untilRepeat_ += repeatInterval;
    }
  } else if (particles_.empty()) {
    world().Destroy(gameObject());
  }
}

void ParticleView::Draw(Canvas& canvas) {
  if (!lookedUp_) {
    system_.Reset(gameObject()->GetComponent<ParticleSystem>());
    // Set even when no system was found, so the search is made once and such a view draws nothing
    // from then on.
    lookedUp_ = true;
  }
  const ParticleSystem* system = system_.Get();
  if (!system) {
    return;
  }
  const BallArt& art = BallArt::For(canvas);
  for (const ParticleSystem::Particle& p : system->Particles()) {
    const float t = Saturate(p.age / p.life);
    const float size = p.sizeStart + (p.sizeEnd - p.sizeStart) * t;
    // Quick in, slow out: full strength early, fading over the last two thirds.
    const float alpha = p.color.a * (1 - SmoothStep(0.3f, 1.0f, t));
    const ImageId image = p.shape == ParticleBurst::Shape::Ring ? art.ring : art.glow;
    canvas.DrawImage(image, p.position, size, size, 0, p.color.WithAlpha(alpha));
  }
}

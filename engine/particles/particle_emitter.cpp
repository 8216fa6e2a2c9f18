// particle_emitter.cpp - emission, motion and quads of one emitter.
#include "particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

namespace kite {
namespace {

// Simulates one emitter and turns its live particles into quads. update() first emits from a clock
// of owed time, then ages the whole array, so a new particle already loses life in the update that
// made it. emit() draws start and end values and stores their difference as a rate per second,
// which step() adds up. The definition is held by pointer and must outlive the emitter. Changing
// the order of the random draws in emit() changes what a seeded run shows.
constexpr float kRadians = 3.14159265358979f / 180.0f;

float draw(const Spread& s, Random& rng) { return s.base + s.spread * rng.symmetric(); }

}  // namespace

ParticleEmitter::ParticleEmitter(const EmitterDef& def) : def_(&def) {
    particles_.reserve(static_cast<size_t>(def.maxParticles));
}

void ParticleEmitter::reset() {
    particles_.clear();
    emitClock_ = 0;
    elapsed_ = 0;
    active_ = true;
}

void ParticleEmitter::update(float dt, Vec2 origin, Random& rng) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0)) return;
    const EmitterDef& d = *def_;
    const size_t max = static_cast<size_t>(d.maxParticles);
    if (active_ && d.emissionRate > 0) {
        const float interval = 1.0f / d.emissionRate;
        // An update that starts full adds no time, so freed places are not filled by a burst for
        // the wait. At 10 per second, a step of 0.25 emits two particles and leaves 0.05 owed.
        if (particles_.size() < max) emitClock_ += dt;
        while (particles_.size() < max && emitClock_ > interval) {
            emit(origin, rng);
            emitClock_ -= interval;
        }
        elapsed_ += dt;
        // Tested after emission, so the update that crosses the duration still emits its share. A
        // negative duration does not end.
        if (d.duration >= 0 && elapsed_ > d.duration) active_ = false;
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life > 0) {
            step(p, dt);
            ++i;
        } else {
            // The last particle takes this place and has not been aged yet, so `i` stays put to
            // visit it next.
            p = particles_.back();  // order of particles does not matter
            particles_.pop_back();
        }
    }
}

void ParticleEmitter::emit(Vec2 origin, Random& rng) {
    const EmitterDef& d = *def_;
    Particle p;
    p.origin = origin;
    p.life = draw(d.life, rng);
    p.pos = {d.sourceSpread.x * rng.symmetric(), d.sourceSpread.y * rng.symmetric()};
    // Divisor for the rates below; the floor keeps a zero or negative life from dividing by zero
    // or turning the rates round.
    const float life = std::max(p.life, 1e-6f);
    for (int c = 0; c < 4; ++c) {
        const float start = std::clamp(draw(d.startColor[c], rng), 0.0f, 1.0f);
        const float end = std::clamp(draw(d.endColor[c], rng), 0.0f, 1.0f);
        p.color[c] = start;
        // From 1 to 0 over a life of 2 seconds gives -0.5 per second.
        p.colorStep[c] = (end - start) / life;
    }
    p.size = std::max(0.0f, draw(d.startSize, rng));
    const float endSize = d.endSize.base < 0 ? p.size : std::max(0.0f, draw(d.endSize, rng));
    p.sizeStep = (endSize - p.size) / life;
    p.rotation = draw(d.startRotation, rng);
    p.rotationStep = (draw(d.endRotation, rng) - p.rotation) / life;
    const float angle = draw(d.angle, rng) * kRadians;
    if (d.kind == EmitterKind::Gravity) {
        const float speed = draw(d.speed, rng);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = draw(d.radialAccel, rng);
        p.tangentialAccel = draw(d.tangentialAccel, rng);
    } else {
        p.radius = draw(d.startRadius, rng);
        p.radiusStep = (draw(d.endRadius, rng) - p.radius) / life;
        p.angle = angle;
        p.spin = draw(d.spin, rng) * kRadians;
        // The centre must be saved before the next line moves `pos` out to the circle.
        p.centre = p.pos;
        p.pos = p.centre + Vec2{std::cos(angle) * p.radius, std::sin(angle) * p.radius};
    }
    // A life of 0 or less is dropped only here, after the usual draws, and still uses up its
    // interval in update().
    if (p.life > 0) particles_.push_back(p);
}

void ParticleEmitter::step(Particle& p, float dt) const {
    if (def_->kind == EmitterKind::Gravity) {
        const float len = std::hypot(p.pos.x, p.pos.y);
        // Exactly at the birth origin there is no outward direction; the zero vector avoids a
        // division by zero and leaves only gravity.
        const Vec2 radial = len > 0 ? Vec2{p.pos.x / len, p.pos.y / len} : Vec2{};
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + def_->gravity;
        // Velocity changes first and the move uses the new value: from rest with gravity -100 and
        // a step of 0.1, velocity becomes -10 and the position moves by -1.
        p.velocity = p.velocity + accel * dt;
        p.pos = p.pos + p.velocity * dt;
    } else {
        p.angle += p.spin * dt;
        p.radius += p.radiusStep * dt;
        p.pos = p.centre + Vec2{std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    }
    for (int c = 0; c < 4; ++c) p.color[c] += p.colorStep[c] * dt;
    p.size = std::max(0.0f, p.size + p.sizeStep * dt);
    p.rotation += p.rotationStep * dt;
}

void ParticleEmitter::appendQuads(const Affine& world, const Affine& toLocal,
                                  std::vector<Vertex>& out) const {
    static constexpr Vec2 kCorner[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    static constexpr Vec2 kUv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (const Particle& p : particles_) {
        const float a = std::clamp(p.color[3], 0.0f, 1.0f);
        const Color4B c{channelByte(p.color[0] * a), channelByte(p.color[1] * a), channelByte(p.color[2] * a), channelByte(a)};
        // Only the birth origin goes through toLocal. If the node moved from 0 to 10, origin 0
        // becomes -10; with offset 2 that is -8, which `world` puts back at 2, so the particle
        // stays where it was.
        const Vec2 centre = toLocal.apply(p.origin) + p.pos;
        const float h = p.size / 2, r = p.rotation * kRadians;
        // Both already include the half size. For size 10 turned by 90 degrees, cs is 0 and sn is
        // 5, so the top-right corner lands at (5, -5), the bottom right.
        const float cs = std::cos(r) * h, sn = std::sin(r) * h;
        for (int k = 0; k < 4; ++k) {
            // Clockwise turn of the corner around the centre.
            const Vec2 q{centre.x + kCorner[k].x * cs + kCorner[k].y * sn,
                         centre.y - kCorner[k].x * sn + kCorner[k].y * cs};
            const Vec2 v = world.apply(q);
            out.push_back({v.x, v.y, kUv[k].x, kUv[k].y, c});
        }
    }
}

}  // namespace kite

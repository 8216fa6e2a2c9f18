// particle_emitter.h - the particle simulation of one emitter, as plain data.
//
// update(dt, origin, rng) emits new particles (at the definition's rate, up to its
// maximum, while active and within its duration), then moves every live particle
// and drops the ones whose life ran out. `origin` is where the emitter is in the
// frame particles stay in: for particles that follow the node it is (0, 0); for
// free particles it is the emitter's world position, and each particle keeps the
// origin it was born at. stop() ends emission (live particles live out their life);
// reset() drops every particle and starts emitting again from time 0. All
// randomness comes from the caller's Random, so a seeded run repeats exactly.
// Depends on: particles/emitter_def.h, core/random.h.
#pragma once

#include <vector>

#include "core/random.h"
#include "particles/emitter_def.h"

namespace kite {

struct Particle {
    Vec2 pos;     // offset from `origin`, emitter units
    Vec2 origin;  // emitter origin at birth
    Vec2 velocity;
    float radialAccel = 0, tangentialAccel = 0;
    Vec2 centre;  // radial emitters: centre of the circle, offset from `origin`
    float angle = 0, spin = 0, radius = 0, radiusStep = 0;  // radial emitters: radians, rad/s
    float color[4] = {}, colorStep[4] = {};
    float size = 0, sizeStep = 0;
    float rotation = 0, rotationStep = 0;  // degrees clockwise
    float life = 0;                        // seconds left
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(const EmitterDef& def);

    void update(float dt, Vec2 origin, Random& rng);
    void stop() { active_ = false; }
    void reset();

    bool active() const { return active_; }
    // Not emitting and nothing left alive.
    bool finished() const { return !active_ && particles_.empty(); }
    size_t count() const { return particles_.size(); }
    float elapsed() const { return elapsed_; }
    const std::vector<Particle>& particles() const { return particles_; }
    const EmitterDef& def() const { return *def_; }

    // Appends one quad per particle (bottom-left, bottom-right, top-left, top-right)
    // in the node's space; toLocal maps a birth origin into it (identity when
    // particles follow the node). Colours are premultiplied.
    void appendQuads(const Affine& world, const Affine& toLocal, std::vector<Vertex>& out) const;

private:
    void emit(Vec2 origin, Random& rng);
    void step(Particle& p, float dt) const;

    const EmitterDef* def_;
    std::vector<Particle> particles_;
    float emitClock_ = 0;  // seconds of emission owed
    float elapsed_ = 0;
    bool active_ = true;
};

}  // namespace kite

// particle_system.h - a scene-graph node that runs and draws one particle emitter.
//
// ParticleSystem::create(plist) loads the emitter definition and its picture once
// per file (later creates share them) and starts emitting when it runs. It advances
// from the engine's per-frame update, so pausing its scene pauses it, and draws all
// live particles as one batch of quads with the file's blend functions (a source
// factor of source-alpha is drawn as one, since pictures are premultiplied).
// Position, scale, rotation and z work as on any node; the emitter sits at the
// node's origin. Entering the running scene emits the trace "particle" {file, x, y,
// z} with the world position. A file that fails to load gives one error naming the
// file and the key, and an empty node that draws nothing and ignores every call.
// Depends on: core/node.h, core/texture_cache.h, core/random.h, core/trace.h,
// particles/particle_emitter.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/node.h"
#include "core/texture.h"
#include "particles/particle_emitter.h"

namespace kite {

struct ParticleAsset {
    EmitterDef def;
    TexturePtr texture;  // never empty
};

// The cached definition of a plist file, or null (reported once) when it fails.
std::shared_ptr<const ParticleAsset> loadParticleAsset(const std::string& plistFile);
void clearParticleCache();

class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& plistFile);

    ParticleSystem(std::shared_ptr<const ParticleAsset> asset, std::string file);
    bool init() override;

    const char* typeName() const override { return "ParticleSystem"; }
    std::string displayName() const override { return file_; }
    bool empty() const { return !asset_; }

    // No new particles; live ones live out their life.
    void stopSystem();
    // Drops every particle and emits again from the start.
    void resetSystem();
    bool isActive() const { return emitter_ && emitter_->active(); }
    size_t particleCount() const { return emitter_ ? emitter_->count() : 0; }
    // Removes the node from its parent once it has stopped and no particle is left.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool autoRemoveOnFinish() const { return autoRemove_; }
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    // nullptr for an empty node.
    const ParticleEmitter* emitter() const { return emitter_.get(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Canvas& canvas, const Affine& world) override;

private:
    std::shared_ptr<const ParticleAsset> asset_;
    std::string file_;
    std::unique_ptr<ParticleEmitter> emitter_;
    BlendFunc blend_;
    bool autoRemove_ = false;
    std::vector<Vertex> scratch_;
};

}  // namespace kite

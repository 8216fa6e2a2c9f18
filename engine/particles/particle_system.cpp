// particle_system.cpp - plist loading with a per-file cache, and the ParticleSystem node.
#include "particles/particle_system.h"

#include <map>
#include <mutex>

#include "core/log.h"
#include "core/random.h"
#include "core/texture_cache.h"
#include "core/trace.h"
#include "skeleton/asset_path.h"

namespace kite {
namespace {

// Loads a plist and its picture into a shared asset, and plays that asset as a node. Assets are
// cached by file name, failed loads included. A node's emitter points into the asset's definition,
// so the node holds the asset for as long as it uses the emitter. On each update the emitter gets
// the origin for its particles, and draw() maps them back with the matching transform; both choose
// by followNode and must agree. Without an asset there is no emitter, and updating and drawing do
// nothing.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ParticleAsset>> byFile;
};

Cache& cache() {
    static Cache c;
    return c;
}

// Returns null with `error` filled in and logs nothing, because load() may still fall back to the
// named picture.
TexturePtr embeddedTexture(const std::string& file, const EmitterDef& def, std::string& error) {
    PngImage image;
    bool premultiplied = false;
    if (!decodeEmbeddedPicture(def.textureData, image, error, &premultiplied)) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->name = file + "#textureImageData";
    tex->width = image.width;
    tex->height = image.height;
    tex->pixels = std::move(image.rgba);
    // Must come before add(), which makes the texture visible to other users of the cache. A
    // channel of 200 at alpha 51 becomes 40; scaling it a second time would give 8.
    if (!premultiplied) premultiplyPixels(tex->pixels);  // as file pictures are
    TextureCache::instance().add(tex->name, tex);
    return tex;
}

std::shared_ptr<const ParticleAsset> load(const std::string& file) {
    TextureCache& textures = TextureCache::instance();
    std::string text, error;
    if (!readFile(textures.resolve(file), text, &error)) {
        logError("particles \"%s\": cannot read the file: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    auto asset = std::make_shared<ParticleAsset>();
    if (!parseEmitterPlist(text, asset->def, error)) {
        logError("particles \"%s\": %s", file.c_str(), error.c_str());
        return nullptr;
    }
    const std::string& picture = asset->def.textureFile;
    // The embedded picture has priority: when it decodes, textureFileName is not even checked.
    if (!asset->def.textureData.empty()) {
        asset->texture = embeddedTexture(file, asset->def, error);
        if (asset->texture) return asset;
        if (picture.empty()) {
            logError("particles \"%s\": %s", file.c_str(), error.c_str());
            return nullptr;
        }
        // The named picture stands in for an embedded one that cannot be read.
        logLine("particles \"%s\": %s; using textureFileName \"%s\" instead", file.c_str(),
                error.c_str(), picture.c_str());
    }
    // The name comes from the plist, so it is checked before a path is built from it.
    if (!isContainedAssetName(picture)) {
        logError("particles \"%s\": textureFileName \"%s\": must be a relative name inside the asset folder",
                 file.c_str(), picture.c_str());
        return nullptr;
    }
    asset->texture = textures.get(assetBeside(file, picture));
    // get() reports failure as an empty texture, not as null. Each asset that load() returns
    // therefore has a texture object, which init() and draw() use without a null check.
    if (asset->texture->empty()) {
        logError("particles \"%s\": textureFileName \"%s\": the picture is missing or unreadable",
                 file.c_str(), picture.c_str());
        return nullptr;
    }
    return asset;
}

}  // namespace

// The lock is held through the load, so threads asking for the same file at once load it only
// once, while requests for other files wait too. The mutex is not recursive: load() must not come
// back here. A null result is stored as well, so a bad file is not read again until
// clearParticleCache().
std::shared_ptr<const ParticleAsset> loadParticleAsset(const std::string& plistFile) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const auto it = c.byFile.find(plistFile);
    if (it != c.byFile.end()) return it->second;
    std::shared_ptr<const ParticleAsset> asset = load(plistFile);
    c.byFile.emplace(plistFile, asset);
    return asset;
}

// Nodes already made keep their assets through their own shared pointers. Pictures stay in
// TextureCache, so a later load reads the plist again but may find its named picture still cached.
void clearParticleCache() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.byFile.clear();
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return make<ParticleSystem>(loadParticleAsset(plistFile), plistFile);
}

ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleAsset> asset, std::string file)
    : asset_(std::move(asset)), file_(std::move(file)) {}

bool ParticleSystem::init() {
    if (asset_) {
        emitter_ = std::make_unique<ParticleEmitter>(asset_->def);
        // A copy for this node, since the asset is const and shared and the source factor may
        // change below.
        blend_ = asset_->def.blend;
        // Premultiplied pictures already carry alpha in their colour.
        if (asset_->texture->premultiplied && blend_.src == blend::kSrcAlpha) blend_.src = blend::kOne;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;  // a file that failed to load still makes a (blank) node
}

void ParticleSystem::stopSystem() {
    if (emitter_) emitter_->stop();
}

void ParticleSystem::resetSystem() {
    if (emitter_) emitter_->reset();
}

void ParticleSystem::onEnter() {
    // Read before the base call to catch the state before this enter; a node that was already
    // running does not report itself twice.
    const bool wasRunning = isRunning();
    Node::onEnter();
    scheduleUpdate();  // again after a removal with cleanup, which ends updates
    if (wasRunning) return;
    const Vec2 at = convertToWorldSpace({0, 0});
    emitTrace("particle", {{"file", file_}, {"x", at.x}, {"y", at.y}, {"z", zOrder()}});
}

void ParticleSystem::update(float dt) {
    if (!emitter_) return;
    const Vec2 origin = emitter_->def().followNode ? Vec2{} : convertToWorldSpace({0, 0});
    emitter_->update(dt, origin, random());
    // Kept last, because removal may release this node. An emitter without a time limit does not
    // finish until stopSystem() is called and its last particle has died.
    if (autoRemove_ && emitter_->finished() && parent()) removeFromParent();
}

void ParticleSystem::draw(Canvas& canvas, const Affine& world) {
    if (!emitter_ || emitter_->count() == 0) return;
    // Free particles were born in world coordinates, so the node's own transform is undone here
    // before appendQuads() applies `world`.
    const Affine toLocal = emitter_->def().followNode ? Affine{} : worldToNodeTransform();
    // Clearing keeps the capacity, so later frames can reuse the buffer without allocating.
    scratch_.clear();
    emitter_->appendQuads(world, toLocal, scratch_);
    canvas.drawQuads(asset_->texture.get(), blend_, scratch_);
}

}  // namespace kite

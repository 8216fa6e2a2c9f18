// rig.cpp - skeleton loading with a per-file cache, and the track-0 player.
#include "skeleton/rig.h"

#include <map>
#include <mutex>

#include "core/files.h"
#include "core/log.h"
#include "core/texture_cache.h"
#include "core/trace.h"
#include "skeleton/asset_path.h"

namespace kite {
namespace {

// Maps a load request to its finished asset. The mutex guards the map, so both functions that
// touch byKey lock it first.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SkeletonAsset>> byKey;
};

Cache& cache() {
    static Cache c;
    return c;
}

// Reads in dependency order: atlas, then its page pictures, then the JSON, whose parser needs both
// the atlas and the page sizes. Any failure is logged and gives nullptr, so a half-filled asset
// never leaves here.
std::shared_ptr<SkeletonAsset> load(const std::string& jsonFile, const std::string& atlasFile,
                                    float scale, SkeletonLoadOptions options) {
    auto asset = std::make_shared<SkeletonAsset>();
    TextureCache& textures = TextureCache::instance();
    std::string text, error;
    if (!readFile(textures.resolve(atlasFile), text, &error)) {
        logError("atlas \"%s\": cannot read the file: %s", atlasFile.c_str(), error.c_str());
        return nullptr;
    }
    if (!parseAtlas(text, asset->atlas, error)) {
        logError("atlas \"%s\": %s", atlasFile.c_str(), error.c_str());
        return nullptr;
    }
    // Filled in step with asset->pages, so one index means the same page in both and in the atlas.
    std::vector<Size> pageSizes;
    for (const AtlasPage& page : asset->atlas.pages) {
        // Checked before the name is joined to the atlas's folder, so a rejected name never
        // reaches the texture cache.
        if (!isContainedAssetName(page.file)) {
            logError("atlas \"%s\": page \"%s\": the picture must be a relative name inside the asset folder",
                     atlasFile.c_str(), page.file.c_str());
            return nullptr;
        }
        // The option can only add premultiplication: a page marked premultiplied in the atlas
        // stays so when the option is off.
        const bool premultiplied = page.premultiplied || options.premultipliedPages;
        TexturePtr tex = textures.get(assetBeside(atlasFile, page.file),
                                      premultiplied ? TextureAlpha::Premultiplied : TextureAlpha::Straight);
        if (tex->empty()) {
            logError("atlas \"%s\": page \"%s\": the picture is missing or unreadable",
                     atlasFile.c_str(), page.file.c_str());
            return nullptr;
        }
        // The size must be taken before the next line moves tex away.
        pageSizes.push_back({static_cast<float>(tex->width), static_cast<float>(tex->height)});
        asset->pages.push_back(std::move(tex));
    }
    if (!readFile(textures.resolve(jsonFile), text, &error)) {
        logError("skeleton \"%s\": cannot read the file: %s", jsonFile.c_str(), error.c_str());
        return nullptr;
    }
    if (!parseSkeletonJson(text, asset->atlas, pageSizes, scale, asset->data, error)) {
        logError("skeleton \"%s\": %s", jsonFile.c_str(), error.c_str());
        return nullptr;
    }
    // Unsupported features don't fail the load; each is logged and the asset is still returned.
    for (const std::string& feature : asset->data.unsupported)
        logError("skeleton \"%s\": %s not supported: drawn without them", jsonFile.c_str(), feature.c_str());
    return asset;
}

}  // namespace

std::shared_ptr<const SkeletonAsset> loadSkeletonAsset(const std::string& jsonFile,
                                                       const std::string& atlasFile, float scale,
                                                       SkeletonLoadOptions options) {
    // Everything that changes the result goes into the key. For example, a.json, a.atlas and scale
    // 0.5 give "a.json\na.atlas\n0.500000", with "\npremultiplied" added when that option is set.
    const std::string key = jsonFile + '\n' + atlasFile + '\n' + std::to_string(scale) +
                            (options.premultipliedPages ? "\npremultiplied" : "");
    Cache& c = cache();
    // Held during the load as well, so two threads asking for the same key load it once, and
    // requests for other keys wait too.
    std::lock_guard lock(c.mutex);
    const auto it = c.byKey.find(key);
    if (it != c.byKey.end()) return it->second;
    std::shared_ptr<const SkeletonAsset> asset = load(jsonFile, atlasFile, scale, options);
    // A failed load is stored as a null pointer, so later calls with this key return null without
    // reading the files again until the cache is cleared.
    c.byKey.emplace(key, asset);
    return asset;
}

void clearSkeletonCache() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // Drops only the cache's own references; a rig that holds an asset keeps it alive.
    c.byKey.clear();
}

SkeletonRig::SkeletonRig(std::shared_ptr<const SkeletonAsset> asset, std::string file, Affine base)
    : asset_(std::move(asset)), file_(std::move(file)) {
    // Without an asset pose_ stays null, which is why the methods test asset_ before using it. The
    // pose points into asset_->data, so the rig must hold the asset as long as the pose.
    if (asset_) pose_ = std::make_unique<Pose>(asset_->data, base);
}

// A missing asset is refused silently, since its load already logged the reason; a track other
// than 0 is reported.
bool SkeletonRig::usable(int track, const char* function) const {
    if (!asset_) return false;
    if (track != 0) {
        reportAssert("only animation track 0 exists", function, __LINE__);
        return false;
    }
    return true;
}

// Needs a non-null asset_, so callers run usable() first. The name is printed with an explicit
// length because a string_view need not end in a null.
int SkeletonRig::clipOrError(std::string_view name) const {
    const int clip = asset_->data.findClip(name);
    if (clip < 0)
        logError("skeleton \"%s\": no animation \"%.*s\"", file_.c_str(), static_cast<int>(name.size()),
                 name.data());
    return clip;
}

void SkeletonRig::trace(const char* op, std::string_view anim, bool loop) const {
    emitTrace("skeleton", {{"file", file_}, {"op", op}, {"track", 0}, {"anim", anim}, {"loop", loop}});
}

void SkeletonRig::setAnimation(int track, std::string_view name, bool loop) {
    if (!usable(track, "setAnimation")) return;
    const int clip = clipOrError(name);
    if (clip < 0) return;
    // Only the track changes here; the pose takes on the new clip at the next advance().
    track_.set(clip, loop);
    trace("set", name, loop);
}

void SkeletonRig::addAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!usable(track, "addAnimation")) return;
    const int clip = clipOrError(name);
    if (clip < 0) return;
    track_.add(clip, loop, delay);
    trace("queue", name, loop);
}

void SkeletonRig::setEmptyAnimation(int track) {
    if (!usable(track, "setEmptyAnimation")) return;
    // Clip -1 is the empty animation: applyCurrent() then applies no clip, so the pose keeps the
    // values it had.
    track_.set(-1, false);
    trace("empty", "", false);
}

void SkeletonRig::addEmptyAnimation(int track, float delay) {
    if (!usable(track, "addEmptyAnimation")) return;
    track_.add(-1, false, delay);
    trace("empty", "", false);
}

void SkeletonRig::clearTrack(int track) {
    if (!usable(track, "clearTrack")) return;
    track_.clear();
    trace("clear", "", false);
}

// Gives an empty view for a missing asset, another track or no clip, without reporting. Otherwise
// the view points into the asset's clip name and lasts only as long as the asset.
std::string_view SkeletonRig::currentAnimation(int track) const {
    if (!asset_ || track != 0) return {};
    const int clip = track_.currentClip();
    return clip < 0 ? std::string_view{} : std::string_view{asset_->data.clips[static_cast<size_t>(clip)].name};
}

bool SkeletonRig::setSkin(std::string_view name) {
    if (!asset_) return false;
    // An empty name selects skin 0, the default. An unknown name leaves the current skin in place.
    const int skin = name.empty() ? 0 : asset_->data.findSkin(name);
    if (skin < 0) {
        logError("skeleton \"%s\": no skin \"%.*s\"", file_.c_str(), static_cast<int>(name.size()), name.data());
        return false;
    }
    pose_->setSkin(skin);
    return true;
}

std::string_view SkeletonRig::skin() const {
    return asset_ ? std::string_view{asset_->data.skins[static_cast<size_t>(pose_->skin())]} : std::string_view{};
}

std::vector<std::string_view> SkeletonRig::skins() const {
    std::vector<std::string_view> out;
    if (asset_)
        for (const std::string& s : asset_->data.skins) out.push_back(s);
    return out;
}

void SkeletonRig::setSlotsToSetupPose() {
    if (!usable(0, "setSlotsToSetupPose")) return;
    pose_->slotsToSetup();
    trace("setup_pose", "slots", false);
}

void SkeletonRig::setBonesToSetupPose() {
    if (!usable(0, "setBonesToSetupPose")) return;
    pose_->bonesToSetup();
    // bonesToSetup() resets local values only; without this the world transforms would stay those
    // of the old pose until the next advance().
    pose_->updateWorld();
    trace("setup_pose", "bones", false);
}

void SkeletonRig::setToSetupPose() {
    if (!usable(0, "setToSetupPose")) return;
    pose_->bonesToSetup();
    pose_->slotsToSetup();
    pose_->updateWorld();
    trace("setup_pose", "all", false);
}

const BoneState* SkeletonRig::findBone(std::string_view name) const {
    return pose_ ? pose_->findBone(name) : nullptr;
}

std::vector<AnimationInfo> SkeletonRig::animations() const {
    std::vector<AnimationInfo> out;
    if (!asset_) return out;
    for (const Clip& c : asset_->data.clips) out.push_back({c.name, c.duration});
    return out;
}

void SkeletonRig::advance(float dt) {
    if (!asset_) return;
    const auto& clips = asset_->data.clips;
    // Time moves first, so the pose below is taken from the clip that is current after the step.
    // The track knows clips only by index and asks here for their lengths.
    track_.advance(dt, [&](int clip) { return clips[static_cast<size_t>(clip)].duration; });
    applyCurrent();
}

void SkeletonRig::applyCurrent() {
    const int clip = track_.currentClip();
    if (clip >= 0) {
        const Clip& c = asset_->data.clips[static_cast<size_t>(clip)];
        // applyClip() expects a time already wrapped or clamped, so the track derives it from the
        // clip's duration.
        pose_->applyClip(c, track_.clipTime(c.duration));
    }
    // Runs with no clip too, so changes made to the pose since the last step still reach the world
    // transforms.
    pose_->updateWorld();
}

}  // namespace kite

// rig.h - a playing skeleton: shared loaded data, a live pose and track 0.
//
// loadSkeletonAsset() reads a skeleton JSON file and its atlas (asset-folder names,
// resolved through the texture cache's root), loads the atlas pages through the
// texture cache and keeps the result per (json, atlas, scale): scenes are rebuilt
// on every visit and the second load is a cache hit. A file that fails gives one
// error line naming the file and the field, and a null asset (also cached).
//
// An atlas page marked "pma: true" (or every page, with the premultipliedPages
// option) is loaded as already premultiplied. Features of the file that are not
// drawn (path constraints, clipping, two-colour tint, IK softness) are named in one
// error line each, once per file.
//
// SkeletonRig is the animation player without any scene graph: SkeletonNode draws
// one. setSkin() picks a named skin: attachments are then looked up in it first,
// then in the default skin. Only track 0 exists; other track numbers are reported as misuse and
// ignored. A rig made from a null asset is empty: every call is a no-op, findBone()
// gives nullptr. Every track change emits the trace "skeleton" {file, op, track,
// anim, loop} with op set | queue | clear | empty | setup_pose (anim "slots",
// "bones" or "all" for setup_pose).
// Depends on: skeleton/pose.h, skeleton/track.h, core/texture_cache.h, core/files.h,
// core/log.h, core/trace.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/texture.h"
#include "skeleton/pose.h"
#include "skeleton/track.h"

namespace kite {

struct SkeletonAsset {
    SkeletonData data;
    Atlas atlas;
    std::vector<TexturePtr> pages;  // one per atlas page, never empty textures
};

struct SkeletonLoadOptions {
    bool premultipliedPages = false;  // take every atlas page as premultiplied
};

std::shared_ptr<const SkeletonAsset> loadSkeletonAsset(const std::string& jsonFile,
                                                       const std::string& atlasFile,
                                                       float scale = 1,
                                                       SkeletonLoadOptions options = {});
// Drops every cached skeleton (nodes alive keep theirs).
void clearSkeletonCache();

struct AnimationInfo {
    std::string_view name;
    float duration = 0;
};

class SkeletonRig {
public:
    // `base` places the skeleton root in node space.
    SkeletonRig(std::shared_ptr<const SkeletonAsset> asset, std::string file, Affine base = {});

    bool empty() const { return !asset_; }
    const std::string& file() const { return file_; }

    void setAnimation(int track, std::string_view name, bool loop);
    void addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void setEmptyAnimation(int track);
    void addEmptyAnimation(int track, float delay = 0);
    void clearTrack(int track);
    // Name of the clip playing on the track; empty when none (or an empty entry).
    std::string_view currentAnimation(int track = 0) const;

    void setTimeScale(float scale) { track_.setTimeScale(scale); }
    float timeScale() const { return track_.timeScale(); }

    // Shows skin `name` ("" or "default": the default skin alone). An unknown name is
    // an error line and changes nothing; returns whether the skin was set.
    bool setSkin(std::string_view name);
    std::string_view skin() const;
    std::vector<std::string_view> skins() const;

    void setSlotsToSetupPose();
    void setBonesToSetupPose();
    void setToSetupPose();

    // The bone's live record (stable address), or nullptr.
    const BoneState* findBone(std::string_view name) const;
    std::vector<AnimationInfo> animations() const;

    // Steps track 0 by dt seconds and poses the skeleton.
    void advance(float dt);

    const SkeletonAsset* asset() const { return asset_.get(); }
    // nullptr for an empty rig.
    const Pose* pose() const { return pose_.get(); }
    const Track& track() const { return track_; }

private:
    bool usable(int track, const char* function) const;
    int clipOrError(std::string_view name) const;
    void trace(const char* op, std::string_view anim, bool loop) const;
    void applyCurrent();

    std::shared_ptr<const SkeletonAsset> asset_;
    std::string file_;
    std::unique_ptr<Pose> pose_;
    Track track_;
};

}  // namespace kite

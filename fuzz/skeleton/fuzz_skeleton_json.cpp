// fuzz_skeleton_json - libFuzzer target for the skeleton JSON parser and pose math.
// Input: atlas text, a NUL byte, then skeleton JSON. When both parse, every clip
// is applied at a few times in every skin and the bone chain is posed, meshes
// included, so bad indices show up.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "skeleton/pose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const size_t split = in.find('\0');
    if (split == std::string_view::npos) return 0;
    kite::Atlas atlas;
    std::string error;
    if (!kite::parseAtlas(in.substr(0, split), atlas, error)) return 0;
    const std::vector<kite::Size> pages(atlas.pages.size(), kite::Size{64, 64});
    kite::SkeletonData skeleton;
    if (!kite::parseSkeletonJson(in.substr(split + 1), atlas, pages, 1, skeleton, error)) return 0;
    kite::Pose pose(skeleton, {});
    std::vector<kite::Vec2> points;
    auto check = [&] {
        // Every mesh shown gives one point per vertex; the draw order is a permutation.
        std::vector<bool> seen(skeleton.slots.size());
        for (int slot : pose.drawOrder()) {
            if (slot < 0 || static_cast<size_t>(slot) >= seen.size() || seen[static_cast<size_t>(slot)])
                __builtin_trap();
            seen[static_cast<size_t>(slot)] = true;
            const int pic = pose.slots()[static_cast<size_t>(slot)].attachment;
            if (pic < 0) continue;
            const kite::SkinPicture& p = skeleton.pictures[static_cast<size_t>(pic)];
            if (p.mesh < 0) continue;
            pose.meshPoints(slot, p, {}, points);
            if (points.size() != static_cast<size_t>(skeleton.meshes[static_cast<size_t>(p.mesh)].vertexCount))
                __builtin_trap();
        }
    };
    for (size_t skin = 0; skin < skeleton.skins.size() && skin < 8; ++skin) {
        pose.setSkin(static_cast<int>(skin));
        for (const kite::Clip& clip : skeleton.clips) {
            for (float t : {0.0f, clip.duration * 0.37f, clip.duration, clip.duration + 1}) {
                pose.applyClip(clip, t);
                pose.updateWorld();
                check();
            }
        }
    }
    pose.slotsToSetup();
    pose.bonesToSetup();
    pose.updateWorld();
    check();
    return 0;
}

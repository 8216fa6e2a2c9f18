// fuzz_skeleton_json - libFuzzer target for the skeleton JSON parser and pose math.
// Input: atlas text, a NUL byte, then skeleton JSON. When both parse, every clip
// is applied at a few times and the bone chain is posed, so bad indices show up.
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
    for (const kite::Clip& clip : skeleton.clips) {
        for (float t : {0.0f, clip.duration * 0.37f, clip.duration, clip.duration + 1}) {
            pose.applyClip(clip, t);
            pose.updateWorld();
        }
    }
    pose.slotsToSetup();
    pose.bonesToSetup();
    return 0;
}

// assets_test.cpp - checks the generated asset folder against the manifest.
//
// Reads assets/manifest.tsv (every asset name the scenes use, with its kind and
// size class) and assets/sizes.json, and loads every file through the engine: the
// texture cache for pictures, the audio decoder for sounds, the skeleton and
// particle loaders for rigs and plists. Rig expectations (bones and animations the
// scenes call for) are listed here, independently of the generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "core/png.h"
#include "core/texture_cache.h"
#include "particles/particle_system.h"
#include "skeleton/rig.h"

#include "asset_files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using asset_files::asset;
using asset_files::Entry;
using asset_files::manifest;
using asset_files::Problems;

// Reads from the source tree's assets folder, not the generated one. The stream isn't checked: if
// the file can't be opened or isn't valid JSON, json::parse throws, and the calling test fails
// with that exception.
json sourceJson(const std::string& rel) {
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/assets/" + rel);
    return json::parse(in);
}

class Assets : public ::testing::Test {
  protected:
    // The texture cache is one shared instance, so the root is set before each test body runs.
    // Without it the bare picture names passed to get() would not be looked up in the generated
    // folder.
    void SetUp() override { kite::TextureCache::instance().setAssetRoot(TW_ASSET_DIR); }
    // Each call reads the manifest again, so tests share no list that one of them could change.
    static std::vector<Entry> of(const std::string& kind) { return asset_files::manifestOf(kind); }
};

// The skeleton, atlas and particle counts are exact, so adding or dropping such a file means
// changing the number here. A new rig also needs an entry in rigNeeds(), which names the rigs that
// get loaded and played.
TEST_F(Assets, ManifestListsEveryKindOnceWithPatternsExpanded) {
    const auto all = manifest();
    std::map<std::string, int> kinds;
    std::set<std::string> names;
    for (const auto& e : all) {
        // insert() returns false in .second when the name is already in the set. The kind counter
        // below still goes up for a repeated name, so one duplicate can also upset an exact count.
        EXPECT_TRUE(names.insert(e.name).second) << "listed twice: " << e.name;
        EXPECT_EQ(e.name.find('%'), std::string::npos) << "unexpanded pattern: " << e.name;
        ++kinds[e.kind];
    }
    // operator[] creates a zero for a kind that is absent from the manifest, so a lost kind fails
    // as a count of 0 and does not throw.
    EXPECT_GT(kinds["picture"], 300);
    EXPECT_GT(kinds["sound"], 100);
    EXPECT_EQ(kinds["skeleton"], 10);
    EXPECT_EQ(kinds["atlas"], 10);
    EXPECT_EQ(kinds["particles"], 7);
    for (const char* n : {"Paint_Page_10.png", "Dressup_Cap_14.png", "water20.png", "hanger_5.json",
                          "Sleeping_I_Pad_Rotate_03.png", "Dressup_Appreciation_16.mp3"})
        EXPECT_TRUE(names.count(n)) << n;
}

TEST_F(Assets, EveryPictureDecodesWithinItsSizeClass) {
    // All four limits are inclusive. For "full" the lower and upper limits are equal, which
    // demands exactly 1024 x 768.
    struct Bound {
        int minW, minH, maxW, maxH;
    };
    const std::map<std::string, Bound> classes = {{"full", {1024, 768, 1024, 768}},
                                                  {"large", {8, 8, 1024, 1400}},
                                                  {"sprite", {8, 8, 512, 512}},
                                                  {"small", {2, 2, 64, 64}}};
    Problems p;
    for (const auto& e : of("picture")) {
        const auto tex = kite::TextureCache::instance().get(e.name);
        // An unreadable picture is reported once and skipped; otherwise the size and transparency
        // checks would add further messages for the same cause.
        if (tex->empty()) {
            p.add(e.name + ": missing or undecodable");
            continue;
        }
        // at() throws for a class the table doesn't hold, which ends the test there, so a new size
        // class must be added to the table before the manifest uses it.
        const auto b = classes.at(e.cls);
        if (tex->width < b.minW || tex->height < b.minH || tex->width > b.maxW ||
            tex->height > b.maxH)
            p.add(e.name + ": " + std::to_string(tex->width) + "x" + std::to_string(tex->height) +
                  " is not " + e.cls);
        // A picture that is fully transparent shows nothing ("bathdummy.png" is a marker).
        bool seen = false;
        // Pixels are four bytes, r, g, b, a, so starting at 3 and stepping by 4 reads only alpha.
        // One pixel with alpha 1 is enough, and the loop stops at it.
        for (size_t i = 3; i < tex->pixels.size() && !seen; i += 4) seen = tex->pixels[i] > 0;
        if (!seen) p.add(e.name + ": fully transparent");
    }
    // text() prints at most 40 entries, so the count in front of it is the true total.
    EXPECT_TRUE(p.list.empty()) << p.list.size() << " bad pictures:" << p.text();
}

TEST_F(Assets, PicturesThatDecideHitBoxesHaveTheirFixedSize) {
    Problems p;
    const json sizes = sourceJson("sizes.json");
    for (const auto& [name, v] : sizes.items()) {
        // Keys that begin with an underscore are not picture names and carry no size to compare.
        if (name[0] == '_') continue;
        const auto tex = kite::TextureCache::instance().get(name);
        const int w = v["size"][0], h = v["size"][1];
        if (tex->width != w || tex->height != h)
            p.add(name + ": " + std::to_string(tex->width) + "x" + std::to_string(tex->height) +
                  ", wants " + std::to_string(w) + "x" + std::to_string(h));
    }
    EXPECT_TRUE(p.list.empty()) << p.text();
}

TEST_F(Assets, EverySoundDecodesWithItsLengthAndLevel) {
    // Lengths in seconds. Only the upper limit gets the 0.06 s slack below: an "effect" of 1.55 s
    // passes, one of 1.57 s does not, and one of 0.04 s is too short.
    struct Span {
        double minS, maxS;
    };
    const std::map<std::string, Span> classes = {{"speech", {0.3, 8.0}},
                                                 {"effect", {0.05, 1.5}},
                                                 {"loop", {0.5, 8.0}},
                                                 {"tune", {25.0, 35.0}}};
    Problems p;
    for (const auto& e : of("sound")) {
        const auto r = kite::decodeSoundFile(asset(e.name));
        // The error is tested first, so the sound is only dereferenced after a decode without one.
        // Skipping sounds with no frames also keeps the mean further down from dividing by zero
        // samples.
        if (!r.error.empty() || r.sound->frames() == 0) {
            p.add(e.name + ": " + (r.error.empty() ? "empty" : r.error));
            continue;
        }
        const double s = r.sound->seconds();
        const auto span = classes.at(e.cls);
        // MP3 and AAC framing may add a few milliseconds of padding.
        if (s < span.minS || s > span.maxS + 0.06)
            p.add(e.name + ": " + std::to_string(s) + " s is not " + e.cls);
        int peak = 0;
        double sum = 0;
        for (int16_t v : r.sound->samples) {
            // The sample is widened to int before abs(), so -32768 becomes 32768, which 16 bits
            // could not hold. It then counts as clipping like any peak from 32700 up.
            peak = std::max(peak, std::abs(int(v)));
            sum += double(v) * v;
        }
        // Mean square relative to full scale, in decibels; because it is a power, the factor is
        // 10, not 20. A steady amplitude of 8192 is a quarter of full scale, giving 1/16 and about
        // -12 dB, which passes; 16384 gives about -6 dB, which is too loud. The added 1e-12 turns
        // pure silence into -120 dB instead of the logarithm of zero.
        const double rmsDb =
            10 * std::log10(sum / r.sound->samples.size() / (32768.0 * 32768.0) + 1e-12);
        if (peak >= 32700) p.add(e.name + ": clips");
        if (rmsDb < -40 || rmsDb > -8) p.add(e.name + ": level " + std::to_string(rmsDb) + " dBFS");
    }
    EXPECT_TRUE(p.list.empty()) << p.list.size() << " bad sounds:" << p.text();
}

// The container a sound file really is, from its first bytes: MP3 frames (or an ID3
// tag in front of them), or an MP4 file that carries AAC ("mp4a").
std::string containerOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading past the end yields 0, so an empty or one-byte file simply fails the frame test and
    // ends as "unknown". A file that can't be opened takes the same path.
    const auto u = [&](size_t i) { return i < bytes.size() ? uint8_t(bytes[i]) : 0; };
    // An MPEG audio frame starts with eleven set bits: a full 0xFF byte and the top three bits of
    // the next. For 0xFF 0xFB, 0xFB & 0xE0 is 0xE0, so it matches. The low five bits vary with
    // version and layer and are masked off.
    if (bytes.compare(0, 3, "ID3") == 0 || (u(0) == 0xFF && (u(1) & 0xE0) == 0xE0)) return "mp3";
    // An MP4 file opens with a four-byte box size followed by "ftyp", hence offset 4. The length
    // test must come first because compare() throws when its start lies beyond the end. "mp4a" is
    // searched through the whole file, since the box that names the codec may come after the audio
    // data.
    if (bytes.size() > 12 && bytes.compare(4, 4, "ftyp") == 0)
        return bytes.find("mp4a") != std::string::npos ? "m4a" : "mp4 without AAC";
    return "unknown";
}

TEST_F(Assets, EverySoundFileIsTheFormatItsNameSays) {
    Problems p;
    for (const auto& e : of("sound")) {
        // The expected value is the extension itself, so containerOf() must return exactly "mp3"
        // or "m4a" for a good file. A name without a dot is compared whole, because npos + 1 wraps
        // to 0, and is therefore reported.
        const std::string want = e.name.substr(e.name.rfind('.') + 1),
                          got = containerOf(asset(e.name));
        if (got != want) p.add(e.name + ": " + got);
    }
    EXPECT_TRUE(p.list.empty()) << p.list.size() << " sounds in the wrong format:" << p.text();
}

// What the scenes ask of each rig: bones they attach to, animations they play.
struct RigNeeds {
    // Base name without extension; the test adds ".json" and ".atlas" to it.
    std::string file;
    // An empty bone list means that only the animations are checked. Animation names are looked up
    // by exact text, so spaces, capitals and odd spellings have to stay as they are in the rig
    // file.
    std::vector<std::string> bones, animations;
};

const std::vector<RigNeeds>& rigNeeds() {
    static const std::vector<RigNeeds> needs = {
        {"bath view",
         {"hair1", "left_ear", "right_ear", "face"},
         {"happy_idle", "happy_idle_eyeblink", "Sad_idle_2", "Sad_idle_eyeblink",
          "eyeball_rotation_oopps", "eyeball_rotation_sad", "crying_ani"}},
        {"care view",
         {"Untitled-1dd", "left_eyebro", "right_ear", "left_ear", "face", "body"},
         {"Sad idle_(dirty dyper)", "Sad idle_eyeblink_(dirty dyper)",
          "eyeball_rotation_sad_(without dyper)", "Sad idle_eyeblink_(without dyper)",
          "Sad idle_(without dyper)", "Sad idle", "Sad idle_eyeblink", "final_happy",
          "happy_idle_eyeblink", "final_happy_eyeblink", "happy_idle", "crying_ani",
          "crying ani_(dirty dyper)"}},
        {"food view",
         {"Untitled-1dd"},
         {"eyeball_rotation_oopps", "eyeball_rotation_happy", "eyeball_rotation_sad", "happy_idle",
          "happy_idle_eyeblink", "eating", "milk_drink", "final_happy", "final_happy_eyeblink",
          "clapping_ani", "Sad_idle_eyeblink", "crying_ani"}},
        {"toy view",
         {},
         {"clapping_ani", "happy_idle_eyeblink", "final_happy_eyeblink", "final_extra_smile",
          "eyeball_rotation_happy", "happy_idle", "Sad_idle_eyeblink", "Sad_idle 2",
          "eyeball_rotation_oopps", "eyeball_rotation_sad", "crying_ani", "drop dwon process",
          "said_no", "final_happy", "Thinking"}},
        {"sleeping view",
         {},
         {"happy_idle_eyeblink", "happy_idle", "eyeball_rotation_happy", "final_happy",
          "eyeball_rotation_oopps", "Sad_idle_eyeblink", "Sad_idle 2", "eyeball_rotation_sad",
          "crying_ani", "sleeping_step_1", "sleeping", "final_happy_eyeblink", "clapping_ani"}},
        {"hanger_1", {}, {"hanger_1"}},
        {"hanger_2", {}, {"hanger_2"}},
        {"hanger_3", {}, {"hanger_3"}},
        {"hanger_4", {}, {"hanger_4"}},
        {"hanger_5", {}, {"hanger_5"}},
    };
    return needs;
}

// Everything drawn: bone placements and the slots' attachments and colours.
std::vector<float> snapshot(const kite::SkeletonRig& rig) {
    // Values are appended in a fixed order, so two snapshots of one rig can be compared element by
    // element. Of a slot's colour only the alpha goes in: an animation that changed nothing but
    // red, green or blue would count as still.
    std::vector<float> v;
    for (const auto& b : rig.pose()->bones())
        v.insert(v.end(), {b.world.a, b.world.b, b.world.tx, b.world.ty});
    for (const auto& s : rig.pose()->slots()) v.insert(v.end(), {float(s.attachment), s.color.a});
    return v;
}

TEST_F(Assets, RigsLoadWithTheBonesAndMovingAnimationsTheScenesUse) {
    for (const auto& need : rigNeeds()) {
        SCOPED_TRACE(need.file);
        auto data = kite::loadSkeletonAsset(need.file + ".json", need.file + ".atlas");
        // The rig below is built from this data, so a failed load ends the whole test, not just
        // this rig's turn. The trace above puts the rig's name into the message.
        ASSERT_TRUE(data) << "does not load";
        kite::SkeletonRig rig(data, need.file);
        for (const auto& b : need.bones) EXPECT_NE(rig.findBone(b), nullptr) << "bone " << b;
        std::map<std::string, float> durations;
        for (const auto& a : rig.animations()) durations[std::string(a.name)] = a.duration;
        for (const auto& a : need.animations) {
            ASSERT_TRUE(durations.count(a)) << "animation " << a;
            EXPECT_GE(durations[a], 0.5f) << a;
            EXPECT_LE(durations[a], 5.0f) << a;
            // Clearing the track and returning to the setup pose keeps the previous animation from
            // leaking into this one. advance(0) then applies the new animation at its first
            // moment, so the reference snapshot is its own start; without that, the jump from the
            // setup pose to the first key would pass for motion.
            rig.clearTrack(0);
            rig.setToSetupPose();
            rig.setAnimation(0, a, true);
            rig.advance(0);
            const auto start = snapshot(rig);
            bool moved = false;
            // Samples every 0.1 s and stops at the first difference from the start. An animation
            // of 0.5 s is looked at near 0.1, 0.2, 0.3 and 0.4 s. Time stays below the duration
            // because the animation loops, and at its end it would be back at the starting pose.
            for (float t = 0.1f; t < durations[a] && !moved; t += 0.1f) {
                rig.advance(0.1f);
                moved = snapshot(rig) != start;
            }
            EXPECT_TRUE(moved) << a << " shows no motion";
        }
    }
}

// Key times must rise within every timeline: a key listed before an earlier one makes
// the pose jump backwards (or never reach that key) while the animation plays.
void collectTimeOrderFaults(const json& node, const std::string& path, Problems& p) {
    // An array counts as a timeline when its first element is an object with a "time". Anything
    // else is descended into, and the path grows on the way so that a message names the exact
    // place. Keys inside a timeline are not searched further.
    if (node.is_array() && !node.empty() && node[0].is_object() && node[0].contains("time")) {
        for (size_t i = 1; i < node.size(); ++i) {
            const double before = node[i - 1].value("time", 0.0), now = node[i].value("time", 0.0);
            // Equal times are faults too, hence "not greater" instead of "less". Only neighbours
            // are compared: for 0, 0.8, 0.4, 0.6 just key 2 is reported, as 0.6 does rise from
            // 0.4.
            if (!(now > before))
                p.add(path + ": key " + std::to_string(i) + " at " + std::to_string(now) +
                      " s after " + std::to_string(before) + " s");
        }
        return;
    }
    if (node.is_object())
        for (const auto& [k, v] : node.items()) collectTimeOrderFaults(v, path + "/" + k, p);
    else if (node.is_array())
        for (size_t i = 0; i < node.size(); ++i)
            collectTimeOrderFaults(node[i], path + "[" + std::to_string(i) + "]", p);
}

TEST_F(Assets, EverySkeletonTimelineHasRisingKeyTimes) {
    Problems p;
    for (const auto& e : of("skeleton")) {
        std::ifstream in(asset(e.name));
        // With exceptions switched off, a broken or unreadable file yields a discarded value. It
        // becomes one listed problem and the remaining skeletons are still checked, unlike in
        // sourceJson(), where a parse error throws.
        const json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("animations")) {
            p.add(e.name + ": no animations");
            continue;
        }
        collectTimeOrderFaults(doc["animations"], e.name, p);
    }
    EXPECT_TRUE(p.list.empty()) << p.list.size() << " keys out of order:" << p.text();
}

// Checks the collector itself on three small timelines: one goes back from 0.8 to 0.4, one repeats
// time 0, and one rises properly and must stay silent.
TEST(AssetsTimeOrder, ReportsAKeyThatGoesBackInTime) {
    const json anims = json::parse(
        R"({"a": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 0.8}, {"time": 0.4}]}}},
                                       "b": {"slots": {"eye": {"attachment": [{"time": 0}, {"time": 0}]}}},
                                       "c": {"bones": {"root": {"translate": [{"time": 0}, {"time": 1}]}}}})");
    Problems p;
    collectTimeOrderFaults(anims, "rig", p);
    // The count is asserted before the list is indexed. The order of the two faults is fixed
    // because this JSON type keeps object keys sorted, so "a" is visited before "b".
    ASSERT_EQ(p.list.size(), 2u) << p.text();
    EXPECT_NE(p.list[0].find("rig/a/bones/root/rotate: key 2"), std::string::npos) << p.list[0];
    EXPECT_NE(p.list[1].find("rig/b/slots/eye/attachment: key 1"), std::string::npos) << p.list[1];
}

// Ink of a picture: pixels that are set, with a rule for what counts.
struct Ink {
    // The mask holds w * h entries, row by row from the top, so pixel (x, y) is at y * w + x. 1 is
    // ink and 0 is clear.
    int w = 0, h = 0;
    std::vector<uint8_t> on;
};

// The rule receives a pointer to the four bytes of one pixel (r, g, b, a) and decides whether it
// is ink. rgba must hold at least w * h * 4 bytes, as nothing here checks its length.
template <class Rule>
Ink ink(int w, int h, const std::vector<uint8_t>& rgba, Rule rule) {
    Ink k{w, h, std::vector<uint8_t>(size_t(w) * h)};
    for (size_t i = 0; i < k.on.size(); ++i) k.on[i] = rule(&rgba[i * 4]) ? 1 : 0;
    return k;
}

template <class Rule>
Ink ink(const kite::Texture& t, Rule rule) {
    return ink(t.width, t.height, t.pixels, rule);
}

// Regions of clear pixels that do not reach the border (the areas a flood fill can
// colour without leaking out of the picture): their size, centre and pixels.
struct Area {
    // Filled in only for regions that are kept, and then equal to pixels.size().
    int size = 0;
    // The mean of whole column and row numbers, so a single pixel at column 3 has cx 3.0;
    // Placed::scenePoint() adds the half pixel that leads to its middle.
    double cx = 0, cy = 0;  // picture pixels, top row first
    std::vector<size_t> pixels;
};

// Takes each clear pixel not yet visited as a seed and fills its region through the four direct
// neighbours. Diagonal steps are not taken, so ink pixels that touch only at their corners still
// close an area. The explicit stack matters: recursion over a large open background could exhaust
// the call stack.
std::vector<Area> enclosedRegions(const Ink& lines) {
    std::vector<uint8_t> seen(lines.on.size(), 0);
    std::vector<Area> areas;
    for (size_t start = 0; start < lines.on.size(); ++start) {
        if (lines.on[start] || seen[start]) continue;
        Area a;
        bool border = false;
        std::vector<size_t> stack{start};
        seen[start] = 1;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            a.pixels.push_back(i);
            const int x = int(i % lines.w), y = int(i / lines.w);
            a.cx += x;
            a.cy += y;
            // Touching the border only sets a flag and the fill carries on. Stopping early would
            // leave the rest of the open region unvisited, and those pixels would later seed
            // regions of their own that might look enclosed.
            border = border || x == 0 || y == 0 || x == lines.w - 1 || y == lines.h - 1;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int d = 0; d < 4; ++d) {
                if (nx[d] < 0 || ny[d] < 0 || nx[d] >= lines.w || ny[d] >= lines.h) continue;
                const size_t j = size_t(ny[d]) * lines.w + nx[d];
                if (!lines.on[j] && !seen[j]) {
                    // Marked when pushed, not when popped; otherwise several neighbours could push
                    // the same pixel and it would be counted more than once in the size and the
                    // centre.
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
        if (border) continue;
        a.size = int(a.pixels.size());
        a.cx /= a.size;
        a.cy /= a.size;
        areas.push_back(std::move(a));
    }
    return areas;
}

TEST(AssetsPaint, EnclosedRegionsIgnoreAnOpenShapeAndCountClosedOnes) {
    // 12 x 8: a closed 5 x 5 box (3 x 3 inside) and a box with a gap in its wall.
    const std::vector<std::string> rows = {"............", ".#####.####.", ".#...#.#..#.",
                                           ".#...#.#...",  ".#...#.#..#.", ".#####.####.",
                                           "............", "............"};
    Ink k{12, 8, {}};
    // The length test pads short rows with clear pixels; the fourth row has only 11 characters.
    // Its gap at column 10 joins the second box to the clear right edge, so that box is dropped.
    for (const auto& r : rows)
        for (size_t x = 0; x < 12; ++x) k.on.push_back(x < r.size() && r[x] == '#');
    // The first box leaves columns 2 to 4 and rows 2 to 4 clear inside: 9 pixels with mean 3 in
    // both directions.
    const auto areas = enclosedRegions(k);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].size, 9);
    EXPECT_DOUBLE_EQ(areas[0].cx, 3.0);
    EXPECT_DOUBLE_EQ(areas[0].cy, 3.0);
}

// At least half opaque. It reads only alpha, so it gives the same answer for straight and
// premultiplied colours.
const auto kVisible = [](const uint8_t* px) { return px[3] >= 128; };

// Paint pages: black outlines (any alpha) on pixels that are clear and white. A paint
// bucket compares r, g and b only and stops at black, so it fills the white areas the
// outlines close; the file's own (straight, not premultiplied) colours are what it sees.
TEST_F(Assets, PaintPagesAreTenClosedBlackOutlinesOnClearWhite) {
    Problems p;
    std::vector<std::vector<uint8_t>> masks;
    for (int n = 1; n <= 10; ++n) {
        const std::string name = "Paint_Page_" + std::to_string(n) + ".png";
        kite::PngImage page;
        ASSERT_TRUE(kite::readPng(asset(name), page)) << name;
        size_t grey = 0, dark = 0;
        for (size_t i = 0; i < page.rgba.size(); i += 4) {
            const uint8_t* px = &page.rgba[i];
            const bool white = px[0] == 255 && px[1] == 255 && px[2] == 255,
                       black = px[0] <= 8 && px[1] <= 8 && px[2] <= 8;
            // Soft edges must live in alpha alone: black with alpha 40 passes, while grey with
            // alpha 40 is counted. A clear pixel stored as 0, 0, 0, 0 is counted as dark, because
            // a fill that ignores alpha would take it for an outline.
            grey += px[3] > 0 && !black;
            dark += px[3] == 0 && !white;
        }
        if (grey) p.add(name + ": " + std::to_string(grey) + " visible pixels that are not black");
        if (dark) p.add(name + ": " + std::to_string(dark) + " clear pixels that are not white");
        // Anything but exact white is a line here, even a clear pixel, so the regions are found by
        // colour alone, as the paint bucket sees them.
        const Ink lines = ink(page.width, page.height, page.rgba, [](const uint8_t* px) {
            return !(px[0] == 255 && px[1] == 255 && px[2] == 255);
        });
        int closed = 0;
        // Slivers below 200 pixels are ignored; they would be too small to count as areas to
        // colour. Each larger region adds 1.
        for (const auto& area : enclosedRegions(lines)) closed += area.size >= 200;
        if (closed < 5)
            p.add(name + ": only " + std::to_string(closed) + " closed areas to colour");
        // Masks are stored in page order, so index m belongs to page m + 1. The current mask is
        // added only after the comparison, or each page would match itself.
        for (size_t m = 0; m < masks.size(); ++m)
            if (masks[m] == lines.on)
                p.add(name + ": the same lines as page " + std::to_string(m + 1));
        masks.push_back(lines.on);
    }
    EXPECT_TRUE(p.list.empty()) << p.text();
}

// Where the ink lies, on a coarse grid over its bounding box, with the mean taken out,
// so a page and its small copy compare by shape whatever their frames and margins.
std::vector<double> layout(const Ink& k, int margin) {
    constexpr int G = 6;
    // The bounds start inside out so that the first ink pixel sets all four. If no ink is found,
    // x1 stays below x0 and the grid is returned as zeros, before any division by the total.
    int x0 = k.w, y0 = k.h, x1 = -1, y1 = -1;
    for (int y = margin; y < k.h - margin; ++y)
        for (int x = margin; x < k.w - margin; ++x)
            if (k.on[size_t(y) * k.w + x])
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
    std::vector<double> g(G * G, 0.0);
    if (x1 < x0) return g;
    double total = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (k.on[size_t(y) * k.w + x]) {
                // Scales a position in the bounding box to one of six rows and six columns. With a
                // box 60 wide, offsets 0 to 9 fall in column 0 and offset 59 gives 59 * 6 / 60 =
                // 5, the last one. Dividing by the width, not by the last offset, is what keeps
                // the index below 6.
                g[size_t((y - y0) * G / (y1 - y0 + 1)) * G + (x - x0) * G / (x1 - x0 + 1)] += 1;
                total += 1;
            }
    // Each cell becomes its share of the ink minus the even share of 1/36, so the cells add up to
    // about zero. Without this all values would be positive and any two pictures would seem alike.
    for (auto& v : g) v = v / total - 1.0 / (G * G);
    return g;
}

// The cosine of the angle between two grids: near 1 for the same distribution, near 0 for
// unrelated ones, and negative for opposite ones. The tiny term keeps an all-zero grid from
// dividing zero by zero; it scores 0. Both vectors must have the same length.
double likeness(const std::vector<double>& a, const std::vector<double>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
    return ab / std::sqrt(aa * bb + 1e-30);
}

TEST_F(Assets, EveryPaintThumbnailLooksMostLikeItsOwnPage) {
    std::vector<std::vector<double>> pages, thumbs;
    for (int n = 1; n <= 10; ++n) {
        const auto page =
            kite::TextureCache::instance().get("Paint_Page_" + std::to_string(n) + ".png");
        const auto thumb =
            kite::TextureCache::instance().get("Paint_Thumb_Page_" + std::to_string(n) + ".png");
        ASSERT_FALSE(page->empty() || thumb->empty()) << n;
        // A page is judged by alpha with no margin. A thumbnail needs nearly opaque pixels whose
        // r, g and b sum to less than 240, a mean below 80, and its outer 12 pixels are left out
        // so that the frame doesn't stretch the bounding box.
        pages.push_back(layout(ink(*page, kVisible), 0));
        // The thumbnail's lines are the dark pixels inside its frame.
        thumbs.push_back(layout(
            ink(*thumb,
                [](const uint8_t* px) { return px[3] > 200 && px[0] + px[1] + px[2] < 240; }),
            12));
    }
    for (size_t t = 0; t < thumbs.size(); ++t) {
        // Compares each thumbnail with all ten pages, so similarity is relative and needs no
        // threshold. On a tie the lower page number stays.
        size_t best = 0;
        for (size_t q = 1; q < pages.size(); ++q)
            if (likeness(thumbs[t], pages[q]) > likeness(thumbs[t], pages[best])) best = q;
        EXPECT_EQ(best, t) << "thumbnail " << t + 1 << " looks most like page " << best + 1;
    }
}

TEST_F(Assets, EveryAtlasRegionLiesInsideItsDecodedPage) {
    for (const auto& e : of("atlas")) {
        SCOPED_TRACE(e.name);
        // Drops the six characters of ".atlas", so "bath view.atlas" gives "bath view". The
        // skeleton of the same stem must exist, because the atlas is loaded together with it.
        const std::string stem = e.name.substr(0, e.name.size() - 6);
        auto data = kite::loadSkeletonAsset(stem + ".json", e.name);
        ASSERT_TRUE(data);
        ASSERT_FALSE(data->pages.empty());
        for (const auto& piece : data->atlas.pieces) {
            const auto& page = data->pages[piece.page];
            EXPECT_FALSE(page->empty());
            // x + width is the first column after the region, so it may equal the page width. The
            // same holds for the height.
            EXPECT_LE(piece.x + piece.width, page->width) << piece.name;
            EXPECT_LE(piece.y + piece.height, page->height) << piece.name;
        }
        // Looks from the other side: a negative page marks a skeleton picture for which the atlas
        // had no region.
        for (const auto& pic : data->data.pictures)
            EXPECT_GE(pic.page, 0) << "no region for " << pic.name;
    }
}

// A spot rides its bone at an offset; the scene draws it at node + scale * (bone + offset).
// Bones are fitted so that spots land over the squares the tools test.
void checkSpotsOverSquares(const std::string& rigFile, const std::string& table,
                           double insideShare) {
    SCOPED_TRACE(rigFile);
    const json t = sourceJson("rigs/" + table);
    auto data = kite::loadSkeletonAsset(rigFile + ".json", rigFile + ".atlas");
    ASSERT_TRUE(data);
    kite::SkeletonRig rig(data, rigFile);
    // The bones are measured in the setup pose. advance(0) brings their world positions up to date
    // without moving time on, and must come before worldX() and worldY() are read.
    rig.setToSetupPose();
    rig.advance(0);
    const double nx = t["node"]["x"], ny = t["node"]["y"], k = t["node"]["scale"];
    double sw, sh;
    // The table gives either [width, height] or a single number for a true square.
    if (t["square"].is_array()) {
        sw = t["square"][0];
        sh = t["square"][1];
    } else {
        sw = sh = t["square"];
    }
    int inside = 0, total = 0;
    std::map<std::string, std::vector<double>>
        misses;  // per bone: distance from the square's centre
    for (const auto& [listName, list] : t["lists"].items()) {
        for (const auto& s : list["spots"]) {
            const std::string bone = s["bone"];
            const auto* b = rig.findBone(bone);
            ASSERT_NE(b, nullptr) << bone;
            // With a node at 100, scale 0.5, a bone at 40 and an offset of 20, the spot lands at
            // 100 + 0.5 * 60 = 130. The offset is in rig units and is scaled along with the bone.
            const double x = nx + k * (b->worldX() + double(s["offset"][0]));
            const double y = ny + k * (b->worldY() + double(s["offset"][1]));
            const double hx = s["hit"][0], hy = s["hit"][1];
            ++total;
            // "hit" is the corner with the smallest x and y, and all four edges count as inside.
            if (x >= hx && x <= hx + sw && y >= hy && y <= hy + sh) ++inside;
            misses[bone].push_back(std::hypot(x - (hx + sw / 2), y - (hy + sh / 2)));
        }
    }
    // Rounded up, so 0.8 of 12 spots, 9.6, asks for 10.
    EXPECT_GE(inside, int(std::ceil(insideShare * total)))
        << inside << " of " << total << " spots over their squares";
    // Takes the median distance for each bone (the upper one of an even count), so a few stray
    // spots are tolerated but a bone that is off as a whole is caught. The allowed distance is
    // half the square's longer side.
    for (auto& [bone, d] : misses) {
        std::sort(d.begin(), d.end());
        EXPECT_LE(d[d.size() / 2], std::max(sw, sh) / 2)
            << "spots on " << bone << " sit apart from their squares";
    }
}

// Up to a fifth of the bath spots may miss their squares; the care and food tables allow none.
TEST_F(Assets, BathSpotsRideOverTheirHitSquares) {
    checkSpotsOverSquares("bath view", "bath_spots.json", 0.8);
}
TEST_F(Assets, CareMarksRideOverTheirSquares) {
    checkSpotsOverSquares("care view", "care_spots.json", 1.0);
}
TEST_F(Assets, FoodSmearRidesInTheWipeZone) {
    checkSpotsOverSquares("food view", "food_spots.json", 1.0);
}

// A picture placed in the scene: its anchor at (x, y), y up, uniformly scaled.
struct Placed {
    kite::TexturePtr tex;
    // ax and ay are fractions of the picture measured from its lower-left corner: 0.5 is the
    // middle, and ay = 0 puts the bottom edge at y.
    double x, y, ax = 0.5, ay = 0.5, scale = 1;
    // Turns a scene point into a pixel, flipping y because rows count downwards, and returns 0
    // outside the picture. A 100 x 50 picture centred at (200, 100) maps (210, 110) to column 60
    // and row 49 - 35 = 14. floor() matters: plain truncation would turn -0.5 into 0 and count a
    // point just outside as the first column.
    int alphaAt(double sx, double sy) const {
        const double px = (sx - x) / scale + ax * tex->width,
                     up = (sy - y) / scale + ay * tex->height;
        const int col = int(std::floor(px)), row = tex->height - 1 - int(std::floor(up));
        if (col < 0 || row < 0 || col >= tex->width || row >= tex->height) return 0;
        return tex->pixels[(size_t(row) * tex->width + col) * 4 + 3];
    }
    // The scene point of a pixel's middle.
    std::pair<double, double> scenePoint(double col, double row) const {
        // The inverse of alphaAt(): column 60 and row 14 of that same picture give (210.5, 110.5),
        // which maps back to the same pixel.
        return {x + scale * (col + 0.5 - ax * tex->width),
                y + scale * ((1 - ay) * tex->height - row - 0.5)};
    }
};

kite::TexturePtr picture(const std::string& name) {
    return kite::TextureCache::instance().get(name);
}

// The dress-up face overlay: a 1024 x 768 layer at (-26, -150) scaled 0.7 about its
// centre; inside it the head group's lower-left corner is at (205, 120) and the face
// group's at (9.941742, 415) in the head group.
Placed facePart(const std::string& name, double fx, double fy) {
    // ox and oy are the part's centre in the unscaled layer; the return then scales about the
    // layer's centre (512, 384). For the face, fx 178 and fy 124 give (392.94, 659), which lands
    // at about (402.66, 426.5) in the scene.
    const double ox = 205 + 9.941742 + fx, oy = 120 + 415 + fy;
    return {
        picture(name), -26 + 512 + 0.7 * (ox - 512), -150 + 384 + 0.7 * (oy - 384), 0.5, 0.5, 0.7};
}

TEST_F(Assets, DressupItemsSitOnTheBabysFaceHeadAndFeet) {
    const Placed face = facePart("Baby_dressup_face_crop.png", 178, 124);
    const Placed whites[2] = {facePart("Baby_dressup_L_eye_whitepart.png", 89, 131),
                              facePart("Baby_dressup_R_eye_white_part.png", 282, 125)};
    ASSERT_FALSE(face.tex->empty());
    // The eyes are the two holes in the face picture (the whites show through them).
    auto holes = enclosedRegions(ink(*face.tex, kVisible));
    // Sorting by size brings the two eye holes ahead of any small gaps in the picture. The checks
    // after it make sure two holes exist before they are indexed and that the second is no mere
    // speck.
    std::sort(holes.begin(), holes.end(),
              [](const Area& a, const Area& b) { return a.size > b.size; });
    ASSERT_GE(holes.size(), 2u);
    ASSERT_GT(holes[1].size, 500);
    // Puts the hole further left first, to match the order of whites[], whose first part sits at
    // 89 and second at 282.
    if (holes[0].cx > holes[1].cx) std::swap(holes[0], holes[1]);
    std::pair<double, double> eyes[2];
    for (int e = 0; e < 2; ++e) {
        eyes[e] = face.scenePoint(holes[e].cx, holes[e].cy);
        int gaps = 0;
        for (size_t i : holes[e].pixels) {
            const auto [sx, sy] =
                face.scenePoint(double(i % face.tex->width), double(i / face.tex->width));
            // Each hole pixel goes from the face picture to the scene and from there into the eye
            // white's own picture, so differing picture sizes don't matter.
            gaps += whites[e].alphaAt(sx, sy) < 250;
        }
        EXPECT_EQ(gaps, 0) << "eye " << e << ": hole pixels the eye white does not fill";
    }
    // The top of the head and the chin: the face picture's first and last opaque rows in its middle
    // column.
    const int mid = face.tex->width / 2;
    int top = -1, chin = -1;
    for (int row = 0; row < face.tex->height; ++row)
        if (face.tex->pixels[(size_t(row) * face.tex->width + mid) * 4 + 3] >= 128)
            chin = row, top = top < 0 ? row : top;
    ASSERT_GE(top, 0);
    // The head point lies ten rows below the topmost opaque pixel, 7 scene units at scale 0.7, so
    // an item has to overlap the head and not merely touch it.
    const auto headTop = face.scenePoint(mid, top + 10), chinPoint = face.scenePoint(mid, chin);
    // The feet: the body's lowest opaque pixels in its left and right halves.
    const Placed bodyPic{picture("Baby_dressup_Body.png"), 404, 132, 0.5, 0.0};
    std::pair<double, double> feet[2];
    for (int half = 0; half < 2; ++half) {
        int best = -1, bestCol = 0;
        // Multiplying before halving splits an odd width without a gap or overlap: 101 columns
        // become 0 to 49 and 50 to 100. Each column is searched upwards from the bottom only as
        // far as the lowest row found so far, so the first column wins a tie.
        for (int col = half * bodyPic.tex->width / 2; col < (half + 1) * bodyPic.tex->width / 2;
             ++col)
            for (int row = bodyPic.tex->height - 1; row > best; --row)
                if (bodyPic.tex->pixels[(size_t(row) * bodyPic.tex->width + col) * 4 + 3] >= 128) {
                    best = row, bestCol = col;
                    break;
                }
        ASSERT_GE(best, 0);
        // Eight rows above the lowest pixel, so the point lies within the foot instead of on its
        // edge.
        feet[half] = bodyPic.scenePoint(bestCol, best - 8);
    }
    const std::pair<double, double> belly = {bodyPic.x, (feet[0].second + chinPoint.second) / 2};

    // Each item: the points it must cover (lenses may be faint, so glasses need any ink
    // there), the points of which it must cover at least one, and the points it must leave clear.
    using Points = std::vector<std::pair<double, double>>;
    // One row covers the numbered pictures first to last, both included, all placed alike.
    // minAlpha applies to "covered" and "anyOf"; a "clear" point fails on any alpha above 0. The
    // pattern must hold exactly one %d, since the number is the only argument it gets.
    struct Rule {
        std::string pattern;
        int first, last;
        double x, y, ay;
        int minAlpha;
        Points covered, anyOf, clear;
    };
    // y points up, so subtracting 15 and 30 goes down the head. A cap that sits a little lower
    // still passes by covering one of the three.
    const Points onHead = {
        headTop, {headTop.first, headTop.second - 15}, {headTop.first, headTop.second - 30}};
    // Cap 14 has its own row because it is held only to leaving the eyes clear. Dresses are
    // anchored at their bottom edge (ay 0), the others at their middle.
    const std::vector<Rule> rules = {
        {"Dressup_Glass_%d.png", 1, 11, 406, 463, 0.5, 20, {eyes[0], eyes[1]}, {}, {}},
        {"Dressup_Hair_%d.png", 1, 11, 387, 537, 0.5, 128, {headTop}, {}, {eyes[0], eyes[1]}},
        {"Dressup_Cap_%d.png", 1, 13, 407, 545, 0.5, 128, {}, onHead, {eyes[0], eyes[1]}},
        {"Dressup_Cap_%d.png", 14, 14, 407, 545, 0.5, 128, {}, {}, {eyes[0], eyes[1]}},
        {"Dressup_Shoes_%d.png", 1, 11, 400, 162, 0.5, 128, {feet[0], feet[1]}, {}, {}},
        {"Dressup_Dress_%d.png", 1, 10, 401, 127, 0.0, 128, {belly}, {}, {eyes[0], eyes[1]}},
    };
    const auto where = [](const std::pair<double, double>& pt) {
        return "(" + std::to_string(int(pt.first)) + ", " + std::to_string(int(pt.second)) + ")";
    };
    Problems p;
    char name[64];
    for (const auto& r : rules)
        for (int n = r.first; n <= r.last; ++n) {
            std::snprintf(name, sizeof name, r.pattern.c_str(), n);
            const Placed item{picture(name), r.x, r.y, 0.5, r.ay};
            for (const auto& pt : r.covered)
                if (item.alphaAt(pt.first, pt.second) < r.minAlpha)
                    p.add(std::string(name) + " leaves " + where(pt) + " bare");
            // The emptiness test is needed because none_of() is true for an empty list, which
            // would report each item that has no such points.
            if (!r.anyOf.empty() &&
                std::none_of(r.anyOf.begin(), r.anyOf.end(), [&](const auto& pt) {
                    return item.alphaAt(pt.first, pt.second) >= r.minAlpha;
                }))
                p.add(std::string(name) + " does not sit on the head near " + where(r.anyOf[0]));
            for (const auto& pt : r.clear)
                if (item.alphaAt(pt.first, pt.second) > 0)
                    p.add(std::string(name) + " covers the eye at " + where(pt));
        }
    EXPECT_TRUE(p.list.empty()) << p.list.size() << " misplaced items:" << p.text();
}

// The build draws a contact sheet of every picture for review, next to the asset folder.
TEST_F(Assets, ContactSheetHasRoomForATileOfEveryPicture) {
    // parent_path() removes the last part of the path, so TW_ASSET_DIR must not end in a slash;
    // with one, only the slash would go and "review" would be sought inside the asset folder.
    const auto path = fs::path(TW_ASSET_DIR).parent_path() / "review" / "contact_sheet_assets.png";
    kite::PngImage sheet;
    std::string error;
    ASSERT_TRUE(kite::readPng(path.string(), sheet, &error)) << path << ": " << error;
    // Asks for 100 x 100 pixels per picture in total area, so 400 pictures need 4,000,000. It
    // proves room, not that each tile was drawn. The products are taken in double, so a huge sheet
    // can't overflow int.
    EXPECT_GE(double(sheet.width) * sheet.height, double(of("picture").size()) * 100 * 100);
}

TEST_F(Assets, EveryParticleFileLoadsWithATexture) {
    int embedded = 0;
    for (const auto& e : of("particles")) {
        SCOPED_TRACE(e.name);
        auto p = kite::loadParticleAsset(e.name);
        ASSERT_TRUE(p) << "does not load";
        EXPECT_FALSE(p->texture->empty());
        EXPECT_GT(p->def.maxParticles, 0);
        EXPECT_GT(p->def.life.base, 0.0f);
        // A particle file either carries its picture inside or names one, and a named one must
        // exist in the asset folder.
        if (!p->def.textureData.empty()) {
            ++embedded;
        } else {
            EXPECT_TRUE(fs::exists(asset(p->def.textureFile))) << p->def.textureFile;
        }
    }
    // Requires at least one file with an inline picture, so that way of loading stays covered by
    // the test.
    EXPECT_GE(embedded, 1) << "one file carries its picture inline";
}

}  // namespace

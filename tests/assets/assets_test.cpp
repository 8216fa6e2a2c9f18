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
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "core/texture_cache.h"
#include "particles/particle_system.h"
#include "skeleton/rig.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Entry {
    std::string name, kind, cls;
};

std::vector<Entry> manifest() {
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/assets/manifest.tsv");
    std::vector<Entry> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        Entry e;
        std::getline(row, e.name, '\t');
        std::getline(row, e.kind, '\t');
        std::getline(row, e.cls, '\t');
        out.push_back(e);
    }
    return out;
}

json sourceJson(const std::string& rel) {
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/assets/" + rel);
    return json::parse(in);
}

std::string asset(const std::string& name) { return std::string(TW_ASSET_DIR) + "/" + name; }

class Assets : public ::testing::Test {
protected:
    void SetUp() override { kite::TextureCache::instance().setAssetRoot(TW_ASSET_DIR); }
    static std::vector<Entry> of(const std::string& kind) {
        std::vector<Entry> out;
        for (const auto& e : manifest())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
};

// Collects failures so one run lists every bad file, not only the first.
struct Problems {
    std::vector<std::string> list;
    void add(const std::string& s) { list.push_back(s); }
    std::string text() const {
        std::string t;
        for (size_t i = 0; i < list.size() && i < 40; ++i) t += "\n  " + list[i];
        return t;
    }
};

TEST_F(Assets, ManifestListsEveryKindOnceWithPatternsExpanded) {
    const auto all = manifest();
    std::map<std::string, int> kinds;
    std::set<std::string> names;
    for (const auto& e : all) {
        EXPECT_TRUE(names.insert(e.name).second) << "listed twice: " << e.name;
        EXPECT_EQ(e.name.find('%'), std::string::npos) << "unexpanded pattern: " << e.name;
        ++kinds[e.kind];
    }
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
        if (tex->empty()) {
            p.add(e.name + ": missing or undecodable");
            continue;
        }
        const auto b = classes.at(e.cls);
        if (tex->width < b.minW || tex->height < b.minH || tex->width > b.maxW || tex->height > b.maxH)
            p.add(e.name + ": " + std::to_string(tex->width) + "x" + std::to_string(tex->height) +
                  " is not " + e.cls);
        // A picture that is fully transparent shows nothing ("bathdummy.png" is a marker).
        bool seen = false;
        for (size_t i = 3; i < tex->pixels.size() && !seen; i += 4) seen = tex->pixels[i] > 0;
        if (!seen) p.add(e.name + ": fully transparent");
    }
    EXPECT_TRUE(p.list.empty()) << p.list.size() << " bad pictures:" << p.text();
}

TEST_F(Assets, PicturesThatDecideHitBoxesHaveTheirFixedSize) {
    Problems p;
    const json sizes = sourceJson("sizes.json");
    for (const auto& [name, v] : sizes.items()) {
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
    struct Span {
        double minS, maxS;
    };
    const std::map<std::string, Span> classes = {
        {"speech", {0.3, 8.0}}, {"effect", {0.05, 1.5}}, {"loop", {0.5, 8.0}}, {"tune", {25.0, 35.0}}};
    Problems p;
    for (const auto& e : of("sound")) {
        const auto r = kite::decodeSoundFile(asset(e.name));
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
            peak = std::max(peak, std::abs(int(v)));
            sum += double(v) * v;
        }
        const double rmsDb = 10 * std::log10(sum / r.sound->samples.size() / (32768.0 * 32768.0) + 1e-12);
        if (peak >= 32700) p.add(e.name + ": clips");
        if (rmsDb < -40 || rmsDb > -8) p.add(e.name + ": level " + std::to_string(rmsDb) + " dBFS");
    }
    EXPECT_TRUE(p.list.empty()) << p.list.size() << " bad sounds:" << p.text();
}

// What the scenes ask of each rig: bones they attach to, animations they play.
struct RigNeeds {
    std::string file;
    std::vector<std::string> bones, animations;
};

const std::vector<RigNeeds>& rigNeeds() {
    static const std::vector<RigNeeds> needs = {
        {"bath view", {"hair1", "left_ear", "right_ear", "face"},
         {"happy_idle", "happy_idle_eyeblink", "Sad_idle_2", "Sad_idle_eyeblink", "eyeball_rotation_oopps",
          "eyeball_rotation_sad", "crying_ani"}},
        {"care view", {"Untitled-1dd", "left_eyebro", "right_ear", "left_ear", "face", "body"},
         {"Sad idle_(dirty dyper)", "Sad idle_eyeblink_(dirty dyper)", "eyeball_rotation_sad_(without dyper)",
          "Sad idle_eyeblink_(without dyper)", "Sad idle_(without dyper)", "Sad idle", "Sad_idle_eyeblink",
          "final_happy", "happy_idle_eyeblink", "final_happy_eyeblink", "happy_idle", "crying_ani",
          "crying ani_(dirty dyper)"}},
        {"food view", {"Untitled-1dd"},
         {"eyeball_rotation_oopps", "eyeball_rotation_happy", "eyeball_rotation_sad", "happy_idle",
          "happy_idle_eyeblink", "eating", "milk_drink", "final_happy", "final_happy_eyeblink", "clapping_ani",
          "Sad_idle_eyeblink", "crying_ani"}},
        {"toy view", {},
         {"clapping_ani", "happy_idle_eyeblink", "final_happy_eyeblink", "final_extra_smile",
          "eyeball_rotation_happy", "happy_idle", "Sad_idle_eyeblink", "Sad_idle 2", "eyeball_rotation_oopps",
          "eyeball_rotation_sad", "crying_ani", "drop dwon process", "said_no", "final_happy", "Thinking"}},
        {"sleeping view", {},
         {"happy_idle_eyeblink", "happy_idle", "eyeball_rotation_happy", "final_happy", "eyeball_rotation_oopps",
          "Sad_idle_eyeblink", "Sad_idle 2", "eyeball_rotation_sad", "crying_ani", "sleeping_step_1", "sleeping",
          "final_happy_eyeblink", "clapping_ani"}},
        {"hanger_1", {}, {"hanger_1"}}, {"hanger_2", {}, {"hanger_2"}}, {"hanger_3", {}, {"hanger_3"}},
        {"hanger_4", {}, {"hanger_4"}}, {"hanger_5", {}, {"hanger_5"}},
    };
    return needs;
}

// Everything drawn: bone placements and the slots' attachments and colours.
std::vector<float> snapshot(const kite::SkeletonRig& rig) {
    std::vector<float> v;
    for (const auto& b : rig.pose()->bones()) v.insert(v.end(), {b.world.a, b.world.b, b.world.tx, b.world.ty});
    for (const auto& s : rig.pose()->slots()) v.insert(v.end(), {float(s.attachment), s.color.a});
    return v;
}

TEST_F(Assets, RigsLoadWithTheBonesAndMovingAnimationsTheScenesUse) {
    for (const auto& need : rigNeeds()) {
        SCOPED_TRACE(need.file);
        auto data = kite::loadSkeletonAsset(need.file + ".json", need.file + ".atlas");
        ASSERT_TRUE(data) << "does not load";
        kite::SkeletonRig rig(data, need.file);
        for (const auto& b : need.bones) EXPECT_NE(rig.findBone(b), nullptr) << "bone " << b;
        std::map<std::string, float> durations;
        for (const auto& a : rig.animations()) durations[std::string(a.name)] = a.duration;
        for (const auto& a : need.animations) {
            ASSERT_TRUE(durations.count(a)) << "animation " << a;
            EXPECT_GE(durations[a], 0.5f) << a;
            EXPECT_LE(durations[a], 5.0f) << a;
            rig.clearTrack(0);
            rig.setToSetupPose();
            rig.setAnimation(0, a, true);
            rig.advance(0);
            const auto start = snapshot(rig);
            bool moved = false;
            for (float t = 0.1f; t < durations[a] && !moved; t += 0.1f) {
                rig.advance(0.1f);
                moved = snapshot(rig) != start;
            }
            EXPECT_TRUE(moved) << a << " shows no motion";
        }
    }
}

TEST_F(Assets, EveryAtlasRegionLiesInsideItsDecodedPage) {
    for (const auto& e : of("atlas")) {
        SCOPED_TRACE(e.name);
        const std::string stem = e.name.substr(0, e.name.size() - 6);
        auto data = kite::loadSkeletonAsset(stem + ".json", e.name);
        ASSERT_TRUE(data);
        ASSERT_FALSE(data->pages.empty());
        for (const auto& piece : data->atlas.pieces) {
            const auto& page = data->pages[piece.page];
            EXPECT_FALSE(page->empty());
            EXPECT_LE(piece.x + piece.width, page->width) << piece.name;
            EXPECT_LE(piece.y + piece.height, page->height) << piece.name;
        }
        for (const auto& pic : data->data.pictures) EXPECT_GE(pic.page, 0) << "no region for " << pic.name;
    }
}

// A spot rides its bone at an offset; the scene draws it at node + scale * (bone + offset).
// Bones are fitted so that spots land over the squares the tools test.
void checkSpotsOverSquares(const std::string& rigFile, const std::string& table, double insideShare) {
    SCOPED_TRACE(rigFile);
    const json t = sourceJson("rigs/" + table);
    auto data = kite::loadSkeletonAsset(rigFile + ".json", rigFile + ".atlas");
    ASSERT_TRUE(data);
    kite::SkeletonRig rig(data, rigFile);
    rig.setToSetupPose();
    rig.advance(0);
    const double nx = t["node"]["x"], ny = t["node"]["y"], k = t["node"]["scale"];
    double sw, sh;
    if (t["square"].is_array()) {
        sw = t["square"][0];
        sh = t["square"][1];
    } else {
        sw = sh = t["square"];
    }
    int inside = 0, total = 0;
    std::map<std::string, std::vector<double>> misses;  // per bone: distance from the square's centre
    for (const auto& [listName, list] : t["lists"].items()) {
        for (const auto& s : list["spots"]) {
            const std::string bone = s["bone"];
            const auto* b = rig.findBone(bone);
            ASSERT_NE(b, nullptr) << bone;
            const double x = nx + k * (b->worldX() + double(s["offset"][0]));
            const double y = ny + k * (b->worldY() + double(s["offset"][1]));
            const double hx = s["hit"][0], hy = s["hit"][1];
            ++total;
            if (x >= hx && x <= hx + sw && y >= hy && y <= hy + sh) ++inside;
            misses[bone].push_back(std::hypot(x - (hx + sw / 2), y - (hy + sh / 2)));
        }
    }
    EXPECT_GE(inside, int(std::ceil(insideShare * total))) << inside << " of " << total << " spots over their squares";
    for (auto& [bone, d] : misses) {
        std::sort(d.begin(), d.end());
        EXPECT_LE(d[d.size() / 2], std::max(sw, sh) / 2) << "spots on " << bone << " sit apart from their squares";
    }
}

TEST_F(Assets, BathSpotsRideOverTheirHitSquares) { checkSpotsOverSquares("bath view", "bath_spots.json", 0.8); }
TEST_F(Assets, CareMarksRideOverTheirSquares) { checkSpotsOverSquares("care view", "care_spots.json", 1.0); }
TEST_F(Assets, FoodSmearRidesInTheWipeZone) { checkSpotsOverSquares("food view", "food_spots.json", 1.0); }

TEST_F(Assets, EveryParticleFileLoadsWithATexture) {
    int embedded = 0;
    for (const auto& e : of("particles")) {
        SCOPED_TRACE(e.name);
        auto p = kite::loadParticleAsset(e.name);
        ASSERT_TRUE(p) << "does not load";
        EXPECT_FALSE(p->texture->empty());
        EXPECT_GT(p->def.maxParticles, 0);
        EXPECT_GT(p->def.life.base, 0.0f);
        if (!p->def.textureData.empty()) {
            ++embedded;
        } else {
            EXPECT_TRUE(fs::exists(asset(p->def.textureFile))) << p->def.textureFile;
        }
    }
    EXPECT_GE(embedded, 1) << "one file carries its picture inline";
}

}  // namespace

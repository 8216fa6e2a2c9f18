// SkeletonRig: loading and its cache, track changes and their trace, setup poses,
// and malformed files.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixtures.h"
#include "core/texture_cache.h"
#include "skeleton/rig.h"

using namespace kite;

namespace {

// Loads small rigs from fixture files, drives them through their public calls and compares the
// pose, the trace events and the logged errors with expected values. Each test starts with an
// empty skeleton cache, so what it loads does not depend on the tests before it. Within one test,
// rigs made from the same files may share the cached asset while each plays its own animation.
// Accepted calls leave a trace event and refused ones an error line, so the tests count both,
// starting each recorder just before the calls it should see.
class RigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set for every test, because the malformed-file test points this process-wide root at a
        // scratch folder.
        TextureCache::instance().setAssetRoot(animtest::fixtureDir());
        clearSkeletonCache();
    }
    void TearDown() override { clearSkeletonCache(); }

    // The second argument is the name the rig reports as "file" in its trace events.
    static SkeletonRig chain() { return SkeletonRig(loadSkeletonAsset("chain.json", "chain.atlas"), "chain.json"); }
};

}  // namespace

TEST_F(RigTest, SecondLoadIsACacheHit) {
    const auto a = loadSkeletonAsset("chain.json", "chain.atlas");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(loadSkeletonAsset("chain.json", "chain.atlas"), a);
    // Scale is part of what identifies a cached asset: the same two files at 0.5 must not return
    // the full-size one.
    EXPECT_NE(loadSkeletonAsset("chain.json", "chain.atlas", 0.5f), a);  // another scale
    clearSkeletonCache();
    // The first asset is still held by "a", so its address cannot be reused; a different pointer
    // therefore proves a fresh load.
    EXPECT_NE(loadSkeletonAsset("chain.json", "chain.atlas"), a);
    // Reads the asset after the cache was cleared: a holder keeps it and its pages alive.
    ASSERT_EQ(a->pages.size(), 2u);
    EXPECT_EQ(a->pages[1]->width, 32);
}

TEST_F(RigTest, TrackChangesAreTraced) {
    SkeletonRig rig = chain();
    // Starts after the rig is built, so only the calls below are counted.
    TraceRecorder rec;
    rig.setAnimation(0, "wave", true);
    rig.addAnimation(0, "nod", false, 0.5f);
    rig.addEmptyAnimation(0);
    rig.setEmptyAnimation(0);
    rig.clearTrack(0);
    rig.setToSetupPose();
    rig.setSlotsToSetupPose();
    rig.setBonesToSetupPose();
    // One row per call above, in the same order. Both ways of adding an empty animation report
    // "empty" with no name.
    struct Want {
        const char* op;
        const char* anim;
        bool loop;
    } want[] = {{"set", "wave", true},      {"queue", "nod", false},      {"empty", "", false},
                {"empty", "", false},       {"clear", "", false},         {"setup_pose", "all", false},
                {"setup_pose", "slots", false}, {"setup_pose", "bones", false}};
    const auto events = rec.ofKind("skeleton");
    // Must stop the test on a mismatch, since the loop indexes want by the number of events.
    ASSERT_EQ(events.size(), std::size(want));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].str("file"), "chain.json");
        EXPECT_EQ(events[i].str("op"), want[i].op) << i;
        EXPECT_EQ(events[i].str("anim"), want[i].anim) << i;
        // The default of -1 makes a missing field fail; 0 would pass for a real "false".
        EXPECT_EQ(events[i].integer("loop", -1), want[i].loop ? 1 : 0) << i;
        EXPECT_EQ(events[i].integer("track", -1), 0) << i;
    }
}

TEST_F(RigTest, CurrentAnimationFollowsTheQueue) {
    SkeletonRig rig = chain();
    EXPECT_EQ(rig.currentAnimation(), "");
    rig.setAnimation(0, "nod", false);  // 0.4 s
    rig.addAnimation(0, "wave", true);
    EXPECT_EQ(rig.currentAnimation(), "nod");
    // 30 steps of 1/60 s make 0.5 s, past the 0.4 s of "nod", so the queued clip has taken over.
    for (int i = 0; i < 30; ++i) rig.advance(1 / 60.0f);
    EXPECT_EQ(rig.currentAnimation(), "wave");
    rig.setEmptyAnimation(0);
    EXPECT_EQ(rig.currentAnimation(), "");
    rig.addAnimation(0, "nod", false);
    // A clip queued behind an empty animation does not wait: one short step is enough to start it.
    rig.advance(0.01f);
    EXPECT_EQ(rig.currentAnimation(), "nod");
}

TEST_F(RigTest, MisuseChangesNothing) {
    SkeletonRig rig = chain();
    rig.setAnimation(0, "wave", true);
    animtest::ErrorLines errors;
    // Created after the valid "wave" call, so any event found below would come from a refused one.
    TraceRecorder rec;
    rig.setAnimation(0, "moonwalk", true);  // unknown name
    rig.setAnimation(1, "nod", false);      // only track 0 exists
    rig.clearTrack(3);
    EXPECT_EQ(rig.currentAnimation(), "wave");
    EXPECT_TRUE(rec.ofKind("skeleton").empty());
    ASSERT_EQ(errors.lines().size(), 3u);
    EXPECT_NE(errors.lines()[0].find("moonwalk"), std::string::npos);
    // A track that does not exist reads as an empty name, just like an idle one.
    EXPECT_EQ(rig.currentAnimation(1), "");
}

TEST_F(RigTest, AnimationListHasNamesAndDurations) {
    const SkeletonRig rig = chain();
    const auto list = rig.animations();
    ASSERT_EQ(list.size(), 2u);
    for (const AnimationInfo& a : list) EXPECT_FLOAT_EQ(a.duration, a.name == "wave" ? 1.0f : 0.4f) << a.name;
}

TEST_F(RigTest, EachSetupPoseVariantResetsItsPart) {
    enum Variant { Slots, Bones, All };
    for (Variant v : {Slots, Bones, All}) {
        SkeletonRig rig = chain();
        rig.setAnimation(0, "wave", false);
        rig.advance(0.75f);  // arm turned, hand moved, root scaled, hand shows "fist", faded
        // These pointers, and the slots reference below, are taken before the reset and read after
        // it, so a reset has to change the pose in place.
        const BoneState* arm = rig.findBone("arm");
        const BoneState* hand = rig.findBone("hand");
        // Makes sure the clip really moved the arm from its setup angle of -90; otherwise a reset
        // that did nothing would pass.
        ASSERT_FLOAT_EQ(arm->rotation, 0);
        const auto& slots = rig.pose()->slots();
        const auto& data = rig.asset()->data;
        ASSERT_NE(slots[2].attachment, data.slots[2].attachment);
        if (v == Slots) rig.setSlotsToSetupPose();
        if (v == Bones) rig.setBonesToSetupPose();
        if (v == All) rig.setToSetupPose();
        // Bones return for Bones and All, slots for Slots and All. Comparing against these flags
        // also checks that a partial reset leaves the other half as animated.
        const bool bonesBack = v != Slots, slotsBack = v != Bones;
        EXPECT_EQ(arm->rotation == -90, bonesBack) << v;
        // No advance runs between the reset and this check, so the reset itself has to recompute
        // world positions. The hand's setup place is (15, 88).
        EXPECT_EQ(std::fabs(hand->worldX() - 15) + std::fabs(hand->worldY() - 88) < 1e-3, bonesBack)  // world pose follows
            << v << " " << hand->worldX() << "," << hand->worldY();
        EXPECT_EQ(slots[2].attachment == data.slots[2].attachment, slotsBack) << v;
        EXPECT_EQ(slots[2].color == data.slots[2].color, slotsBack) << v;
    }
}

TEST_F(RigTest, MalformedFilesFailWithOneErrorNamingFileAndField) {
    const std::string atlas = animtest::readFixture("chain.atlas");
    const std::string goodJson = animtest::readFixture("chain.json");
    std::string manyBones = R"({"bones":[{"name":"b0"})";
    // Every bone hangs directly on b0, so all 5000 have a valid parent and only their number is at
    // fault.
    for (int i = 1; i < 5000; ++i) manyBones += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"b0"})";
    manyBones += "]}";
    // The brackets balance, so the text is valid JSON and only its depth can be refused.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = goodJson;
        // Changes the first match only. The text must exist in the fixture exactly, line breaks
        // included, or replace throws on npos.
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each row breaks one of the two files and keeps the other usable. The field is where the
    // loader notices the fault: moving the key at 0.5 to 2 is reported on the key after it,
    // rotate[2].
    struct Case {
        const char* what;
        std::string json, atlas;
        const char* file;   // named in the error
        const char* field;  // named in the error
    } cases[] = {
        {"truncated json", goodJson.substr(0, goodJson.size() / 2), atlas, "bad.json", "not valid JSON"},
        {"wrong type", replaced(R"("length": 30)", R"("length": "long")"), atlas, "bad.json", "bones[1].length"},
        {"unknown parent", replaced(R"("parent": "arm")", R"("parent": "leg")"), atlas, "bad.json", "bones[2].parent"},
        {"unknown slot bone", replaced(R"("bone": "hand")", R"("bone": "foot")"), atlas, "bad.json", "slots[2].bone"},
        {"unknown bone in clip", replaced(R"("arm": {
          "rotate")", R"("elbow": {
          "rotate")"), atlas, "bad.json", "animations.wave.bones.elbow"},
        {"unknown slot in clip", replaced(R"("hand": {
          "attachment")", R"("glove": {
          "attachment")"), atlas, "bad.json", "animations.wave.slots.glove"},
        {"unknown slot in skin", replaced(R"("body": { "body")", R"("torso": { "body")"), atlas, "bad.json", "skins.default.torso"},
        {"unknown attachment", replaced(R"("attachment": "arm")", R"("attachment": "wing")"), atlas, "bad.json", "slots[1].attachment"},
        {"region not in atlas", replaced(R"("path": "fist")", R"("path": "paw")"), atlas, "bad.json", "skins.default.hand.fist"},
        {"decreasing key times", replaced(R"("time": 0.5, "angle": 90)", R"("time": 2, "angle": 90)"), atlas, "bad.json", "rotate[2].time"},
        {"bad colour", replaced(R"("ff8040ff")", R"("orange")"), atlas, "bad.json", "slots[2].color"},
        {"bad curve", replaced(R"("curve": "stepped")", R"("curve": {"a":1})"), atlas, "bad.json", "rotate[1].curve"},
        {"huge bone count", manyBones, atlas, "bad.json", "too many bones"},
        {"deep nesting", deep, atlas, "bad.json", "nested too deeply"},
        {"no bones", "{}", atlas, "bad.json", "bones"},
        {"bad atlas", goodJson, "chain1.png\nsize: 64,32\nbody\n  xy: 0, zero\n", "bad.atlas", "'xy'"},
        {"missing page picture", goodJson, "gone.png\nsize: 64,32\nbody\n  xy: 0,0\n  size: 4,4\n", "bad.atlas", "gone.png"},
        {"page outside the folder", goodJson, "../chain1.png\nsize: 64,32\n", "bad.atlas", "../chain1.png"},
    };
    animtest::ScratchDir dir("rig");
    // The real page pictures are needed here, so that a case fails for its own fault and not for a
    // missing picture.
    dir.copyFixture("chain1.png");
    dir.copyFixture("chain2.png");
    TextureCache::instance().setAssetRoot(dir.path());
    for (const Case& c : cases) {
        // All cases reuse the same two file names, so nothing kept from the previous case may
        // answer for the new text.
        clearSkeletonCache();
        dir.write("bad.json", c.json);
        dir.write("bad.atlas", c.atlas);
        animtest::ErrorLines errors;
        TraceRecorder rec;
        SkeletonRig rig(loadSkeletonAsset("bad.json", "bad.atlas"), "bad.json");
        const auto lines = errors.lines();
        // Guards the call to back() below, which is undefined on an empty list.
        ASSERT_GE(lines.size(), 1u) << c.what;
        const std::string& mine = lines.back();  // a missing picture is also reported by the texture cache
        EXPECT_LE(lines.size(), 2u) << c.what;
        EXPECT_NE(mine.find(c.file), std::string::npos) << c.what << ": " << mine;
        EXPECT_NE(mine.find(c.field), std::string::npos) << c.what << ": " << mine;
        EXPECT_TRUE(rig.empty()) << c.what;
        // A rig whose load failed must take the usual calls without crashing or leaving trace
        // events.
        rig.setAnimation(0, "wave", true);
        rig.setToSetupPose();
        rig.advance(0.1f);
        EXPECT_EQ(rig.findBone("root"), nullptr) << c.what;
        EXPECT_TRUE(rig.animations().empty()) << c.what;
        EXPECT_TRUE(rec.ofKind("skeleton").empty()) << c.what;
    }
    clearSkeletonCache();
    // Puts the good atlas back, so the absent JSON file is the only thing left to report.
    dir.write("bad.atlas", atlas);
    animtest::ErrorLines errors;
    EXPECT_EQ(loadSkeletonAsset("absent.json", "bad.atlas"), nullptr);
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_NE(errors.lines()[0].find("absent.json"), std::string::npos);
}

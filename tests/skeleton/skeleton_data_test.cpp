// Atlas and skeleton JSON parsing, curves, keyed values and the bone chain.
#include <gtest/gtest.h>

#include "anim_fixtures.h"
#include "core/png.h"
#include "skeleton/pose.h"

using namespace kite;
using animtest::readFixture;

namespace {

struct Loaded {
    Atlas atlas;
    std::vector<Size> pages;
    SkeletonData data;
};

// The fixture skeleton with its atlas and the real page picture sizes.
Loaded loadChain(float scale = 1, const std::string& json = readFixture("chain.json")) {
    Loaded l;
    std::string error;
    EXPECT_TRUE(parseAtlas(readFixture("chain.atlas"), l.atlas, error)) << error;
    for (const AtlasPage& p : l.atlas.pages) {
        PngImage img;
        EXPECT_TRUE(readPng(animtest::fixtureDir() + "/" + p.file, img));
        l.pages.push_back({static_cast<float>(img.width), static_cast<float>(img.height)});
    }
    EXPECT_TRUE(parseSkeletonJson(json, l.atlas, l.pages, scale, l.data, error)) << error;
    return l;
}

// Colour of the page texel under a texture coordinate, nudged half a texel towards `centre`.
std::array<uint8_t, 4> texelAt(const PngImage& img, Vec2 uv, Vec2 centre) {
    const float x = uv.x * img.width + (centre.x > uv.x ? 0.5f : -0.5f);
    const float y = uv.y * img.height + (centre.y > uv.y ? 0.5f : -0.5f);
    const size_t i = (static_cast<size_t>(y) * img.width + static_cast<size_t>(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

constexpr std::array<uint8_t, 4> kMark{255, 0, 0, 255};

}  // namespace

TEST(Atlas, ReadsTwoPagesAndTheirRegions) {
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(parseAtlas(readFixture("chain.atlas"), atlas, error)) << error;
    ASSERT_EQ(atlas.pages.size(), 2u);
    EXPECT_EQ(atlas.pages[0].file, "chain1.png");
    EXPECT_EQ(atlas.pages[1].file, "chain2.png");
    EXPECT_EQ(atlas.pages[1].width, 32);
    EXPECT_EQ(atlas.pages[1].height, 64);

    const AtlasPiece* arm = atlas.find("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->page, 1);
    EXPECT_TRUE(arm->rotated);
    EXPECT_EQ(arm->width, 60);
    EXPECT_EQ(arm->height, 20);

    const AtlasPiece* body = atlas.find("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->page, 0);
    EXPECT_FALSE(body->rotated);
    EXPECT_EQ(body->origWidth, 44);
    EXPECT_EQ(body->offsetX, 2);
    EXPECT_EQ(atlas.find("fist")->y, 16);
    EXPECT_EQ(atlas.find("nothing"), nullptr);
}

TEST(Atlas, RejectsBadFieldsNamingThem) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"p.png\nsize: 8,8\nr\n  xy: 0\n  size: 2,2\n", "'xy'"},
        {"p.png\nsize: 8,8\nr\n  xy: a, b\n  size: 2,2\n", "'xy'"},
        {"p.png\nsize: 8,8\nr\n  size: 2,2\n", "'xy'"},
        {"p.png\nsize: 8,8\nr\n  xy: 0,0\n", "'size'"},
        {"p.png\nsize: 8,8\nr\n  xy: 0,0\n  size: 0,2\n", "'size'"},
        {"p.png\nsize: 8,8\nr\n  rotate: sideways\n  xy: 0,0\n  size: 2,2\n", "'rotate'"},
        {"p.png\nsize: 8,8\nr\n  xy: 7,0\n  size: 2,2\n", "outside its page"},
        {"p.png\nsize: 8,4\nr\n  rotate: true\n  xy: 0,0\n  size: 8,2\n  \n", "outside its page"},
        {"p.png\nsize: -3,8\n", "'size'"},
        {"p.png\nsize: 8,8\nr\n  xy: 99999999999,0\n  size: 2,2\n", "'xy'"},
        {"", "no page"},
    };
    for (const Case& c : cases) {
        Atlas atlas;
        std::string error;
        EXPECT_FALSE(parseAtlas(c.text, atlas, error)) << c.text;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(atlas.pieces.empty() && atlas.pages.empty());
    }
}

TEST(Atlas, RotatedAndTrimmedRegionsMapPictureCornersToTheirTexels) {
    const Loaded l = loadChain();
    struct Case {
        const char* slot;
        const char* page;
    } cases[] = {{"body", "chain1.png"}, {"arm", "chain2.png"}};
    for (const Case& c : cases) {
        const int slot = l.data.findSlot(c.slot);
        const SkinPicture& pic = l.data.pictures[static_cast<size_t>(l.data.slots[slot].attachment)];
        PngImage img;
        ASSERT_TRUE(readPng(animtest::fixtureDir() + "/" + c.page, img));
        Vec2 centre;
        for (Vec2 uv : pic.uvs) centre = centre + uv * 0.25f;
        // Every picture carries a red mark at its top-left corner (vertex 2) only.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(texelAt(img, pic.uvs[k], centre) == kMark, k == 2) << c.slot << " corner " << k;
    }
}

TEST(SkeletonJson, TrimmedRegionCornersSitInsideTheOriginalBox) {
    const Loaded l = loadChain(2);
    const SkinPicture& body = l.data.pictures[static_cast<size_t>(l.data.slots[0].attachment)];
    // body: 44 x 24 original at x 5, packed 40 x 20 at offset (2, 2); all doubled by scale 2.
    EXPECT_FLOAT_EQ(body.corners[0].x, 2 * (5 - 22 + 2));
    EXPECT_FLOAT_EQ(body.corners[0].y, 2 * (-12 + 2));
    EXPECT_FLOAT_EQ(body.corners[3].x, 2 * (5 - 22 + 2 + 40));
    EXPECT_FLOAT_EQ(body.corners[3].y, 2 * (-12 + 2 + 20));
    EXPECT_FLOAT_EQ(l.data.bones[0].x, 20);
    EXPECT_FLOAT_EQ(l.data.bones[1].length, 60);
}

// The load scale sizes keyed moves with the bones they move; keyed scales are factors.
TEST(SkeletonJson, LoadScaleAppliesToKeyedMovesNotToKeyedScales) {
    const Loaded l = loadChain(2);
    Pose pose(l.data, {});
    pose.applyClip(l.data.clips[static_cast<size_t>(l.data.findClip("wave"))], 1);
    // hand: setup (10, 4) plus the last key (10, 20), all doubled.
    EXPECT_NEAR(pose.bones()[2].x, 40, 1e-3);
    EXPECT_NEAR(pose.bones()[2].y, 48, 1e-3);
    // root: setup scale (2, 0.5) times the last key (2, 0.5).
    EXPECT_NEAR(pose.bones()[0].scaleX, 4, 1e-4);
    EXPECT_NEAR(pose.bones()[0].scaleY, 0.25f, 1e-4);
}

TEST(SkeletonJson, ReadsStructureAndDurations) {
    const Loaded l = loadChain();
    ASSERT_EQ(l.data.bones.size(), 3u);
    EXPECT_EQ(l.data.bones[2].parent, 1);
    ASSERT_EQ(l.data.slots.size(), 3u);
    EXPECT_EQ(l.data.slots[1].name, "arm");
    EXPECT_NEAR(l.data.slots[1].color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(l.data.findPicture(2, "fist") >= 0, true);
    EXPECT_EQ(l.data.findPicture(1, "fist"), -1);
    ASSERT_EQ(l.data.clips.size(), 2u);
    EXPECT_FLOAT_EQ(l.data.clips[static_cast<size_t>(l.data.findClip("wave"))].duration, 1.0f);
    EXPECT_FLOAT_EQ(l.data.clips[static_cast<size_t>(l.data.findClip("nod"))].duration, 0.4f);
}

TEST(SkeletonJson, AcceptsTheOlderSkinObjectForm) {
    const std::string json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"hand"}],
        "skins":{"default":{"s":{"hand":{"width":16,"height":16}}}}})";
    const Loaded l = loadChain(1, json);
    ASSERT_EQ(l.data.pictures.size(), 1u);
    EXPECT_EQ(l.data.slots[0].attachment, 0);
    EXPECT_EQ(l.data.pictures[0].page, 0);
}

TEST(Curve, FractionsForEachKind) {
    const Curve linear{}, stepped{CurveKind::Stepped};
    const Curve smooth{CurveKind::Bezier, 1 / 3.0f, 0, 2 / 3.0f, 1};  // x(s) = s, y = 3s^2 - 2s^3
    const Curve easeIn{CurveKind::Bezier, 0.42f, 0, 1, 1};
    struct Case {
        const Curve& curve;
        float t, expected;
    } cases[] = {
        {linear, 0.25f, 0.25f},     {linear, 1, 1},           {stepped, 0.99f, 0},
        {smooth, 0.25f, 0.15625f},  {smooth, 0.5f, 0.5f},     {smooth, 0, 0},
        {smooth, 1, 1},
        // At s = 0.5 the ease-in curve is at x = 0.6575, y = 0.5.
        {easeIn, 0.6575f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(curveFraction(c.curve, c.t), c.expected, 1e-5) << c.t;
}

TEST(Pose, KeyedValuesAtAndBetweenKeys) {
    const Loaded l = loadChain();
    const Clip& wave = l.data.clips[static_cast<size_t>(l.data.findClip("wave"))];
    const int fist = l.data.findPicture(2, "fist"), hand = l.data.findPicture(2, "hand");
    // arm: setup -90, keys 0 -> 90 linear, 90 stepped until 1 s, then 30.
    // hand: setup (10, 4), translate (0,0) -> (10,20) on a smoothstep curve.
    // root: setup scale (2, 0.5), keyed scale (1,1) -> (2,0.5) linear.
    // hand slot: setup colour ff8040ff, keyed white -> clear linear: every channel
    // takes the same `shade`.
    struct Case {
        float time, armRotation, handX, handY, rootScaleX, rootScaleY;
        int attachment;
        float shade;
    } cases[] = {
        {0, -90, 10, 4, 2, 0.5f, hand, 1},
        {0.25f, -45, 10 + 10 * 0.15625f, 4 + 20 * 0.15625f, 2.5f, 0.4375f, hand, 0.75f},
        {0.5f, 0, 15, 14, 3, 0.375f, fist, 0.5f},
        {0.75f, 0, 10 + 10 * 0.84375f, 4 + 20 * 0.84375f, 3.5f, 0.3125f, fist, 0.25f},
        {1, -60, 20, 24, 4, 0.25f, fist, 0},
        {7, -60, 20, 24, 4, 0.25f, fist, 0},
    };
    for (const Case& c : cases) {
        Pose pose(l.data, {});
        pose.applyClip(wave, c.time);
        const auto& b = pose.bones();
        EXPECT_NEAR(b[1].rotation, c.armRotation, 1e-3) << c.time;
        EXPECT_NEAR(b[2].x, c.handX, 1e-3) << c.time;
        EXPECT_NEAR(b[2].y, c.handY, 1e-3) << c.time;
        EXPECT_NEAR(b[0].scaleX, c.rootScaleX, 1e-4) << c.time;
        EXPECT_NEAR(b[0].scaleY, c.rootScaleY, 1e-4) << c.time;
        EXPECT_EQ(pose.slots()[2].attachment, c.attachment) << c.time;
        const Color4F& colour = pose.slots()[2].color;
        for (float channel : {colour.r, colour.g, colour.b, colour.a})
            EXPECT_NEAR(channel, c.shade, 1e-4) << c.time;
    }
}

// Older exports write a bezier curve as an array of four numbers: nod turns the hand
// 0 -> -40 over 0.4 s on the same smoothstep, y = 3s^2 - 2s^3.
TEST(Pose, ArrayFormCurveEasesLikeTheNumberForm) {
    const Loaded l = loadChain();
    const Clip& nod = l.data.clips[static_cast<size_t>(l.data.findClip("nod"))];
    const struct {
        float time, rotation;
    } cases[] = {{0.1f, -40 * 0.15625f}, {0.2f, -20}, {0.3f, -40 * 0.84375f}, {0.4f, -40}};
    for (const auto& c : cases) {
        Pose pose(l.data, {});
        pose.applyClip(nod, c.time);
        EXPECT_NEAR(pose.bones()[2].rotation, c.rotation, 1e-3) << c.time;
    }
}

TEST(Pose, RotationTurnsTheShorterWayAndKeysStartLate) {
    const std::string json = R"({"bones":[{"name":"root","rotation":5}],
        "animations":{"spin":{"bones":{"root":{"rotate":[{"time":0.5,"angle":350},{"time":1.5,"angle":10}]}}}}})";
    const Loaded l = loadChain(1, json);
    const Clip& spin = l.data.clips[0];
    Pose pose(l.data, {});
    pose.applyClip(spin, 0.25f);  // before the first key: setup
    EXPECT_FLOAT_EQ(pose.bones()[0].rotation, 5);
    pose.applyClip(spin, 1.0f);  // half way from 350 to 370, not back through 180
    EXPECT_NEAR(pose.bones()[0].rotation, 5 + 360, 1e-3);
}

TEST(Pose, WorldTransformOfAThreeBoneChain) {
    const Loaded l = loadChain();
    const Pose pose(l.data, {});
    // root: at (10, 20), turned 90, scaled (2, 0.5). arm: (30, 0) in root space, turned -90.
    // hand: (10, 4) in arm space. Worked by hand: arm at (10, 80), hand at (15, 88);
    // below the root the x axis shrinks to 0.5 and the y axis grows to 2.
    struct Case {
        const char* bone;
        float x, y, rotation, scaleX, scaleY;
    } cases[] = {
        {"root", 10, 20, 90, 2, 0.5f},
        {"arm", 10, 80, -90, 0.5f, 2},
        {"hand", 15, 88, 0, 0.5f, 2},
    };
    for (const Case& c : cases) {
        const BoneState* b = pose.findBone(c.bone);
        ASSERT_NE(b, nullptr) << c.bone;
        EXPECT_NEAR(b->worldX(), c.x, 1e-4) << c.bone;
        EXPECT_NEAR(b->worldY(), c.y, 1e-4) << c.bone;
        EXPECT_FLOAT_EQ(b->rotation, c.rotation) << c.bone;
        EXPECT_NEAR(b->worldScaleX(), c.scaleX, 1e-5) << c.bone;
        EXPECT_NEAR(b->worldScaleY(), c.scaleY, 1e-5) << c.bone;
    }
    EXPECT_EQ(pose.findBone("tail"), nullptr);
}

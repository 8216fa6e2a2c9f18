// Skeleton features of full exports, checked against numbers worked out by hand:
// meshes (weighted, deformed, linked), skins, IK and transform constraints,
// inheritance modes and shear, blend modes and draw order, durations, versions,
// premultiplied pages and the features named as not drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixtures.h"
#include "core/texture_cache.h"
#include "skeleton/skeleton_node.h"

using namespace kite;

namespace {

constexpr float kEps = 1e-3f;

class FeatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogEcho(false);
        TextureCache::instance().setAssetRoot(animtest::fixtureDir());
        clearSkeletonCache();
    }
    void TearDown() override {
        clearSkeletonCache();
        setLogEcho(true);
    }
    // A rig in skeleton space (no placement offset) over the parts atlas.
    static SkeletonRig rig(const char* json, const char* atlas = "parts.atlas") {
        return SkeletonRig(loadSkeletonAsset(json, atlas), json);
    }
    static Vec2 worldOf(const SkeletonRig& r, const char* bone) {
        const BoneState* b = r.findBone(bone);
        EXPECT_NE(b, nullptr) << bone;
        return b ? Vec2{b->worldX(), b->worldY()} : Vec2{};
    }
    // Angle of the bone's x axis on screen, degrees.
    static float angleOf(const SkeletonRig& r, const char* bone) {
        const BoneState* b = r.findBone(bone);
        return b ? std::atan2(b->world.b, b->world.a) * 180 / 3.14159265f : NAN;
    }
    static std::vector<Vec2> meshOf(const SkeletonRig& r, const char* slot) {
        const SkeletonData& d = r.asset()->data;
        const int s = d.findSlot(slot);
        std::vector<Vec2> out;
        const int pic = r.pose()->slots()[static_cast<size_t>(s)].attachment;
        if (pic >= 0) r.pose()->meshPoints(s, d.pictures[static_cast<size_t>(pic)], Affine{}, out);
        return out;
    }
};

void expectPoints(const std::vector<Vec2>& got, const std::vector<Vec2>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, kEps) << what << " vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, kEps) << what << " vertex " << i;
    }
}

}  // namespace

TEST_F(FeatureTest, MeshesWeightedMeshesAndDeformKeys) {
    SkeletonRig r = rig("mesh.json");
    ASSERT_FALSE(r.empty());
    // Setup: the sheet is a 20 x 20 square; the flag spans x 24..44, y 0..10, its
    // last vertex half on bone a, half on bone b (both put it at (24, 10)).
    expectPoints(meshOf(r, "sheet"), {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, "setup sheet");
    expectPoints(meshOf(r, "flag"), {{24, 0}, {44, 0}, {44, 10}, {24, 10}}, "setup flag");
    // The sheet shows region "quads" at (16, 16) of the 64 x 32 page.
    const SkeletonData& d = r.asset()->data;
    const MeshShape& sheet = d.meshes[static_cast<size_t>(d.pictures[static_cast<size_t>(d.slots[0].attachment)].mesh)];
    expectPoints(sheet.uvs, {{0.25f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0.25f, 0.5f}}, "sheet uvs");
    EXPECT_FALSE(sheet.weighted());
    const int flag = d.slots[static_cast<size_t>(d.findSlot("flag"))].attachment;
    const MeshShape& weighted = d.meshes[static_cast<size_t>(d.pictures[static_cast<size_t>(flag)].mesh)];
    EXPECT_TRUE(weighted.weighted());
    EXPECT_EQ(weighted.deformSize, 10);  // five bone influences, x and y each

    // Bone b turns 90 degrees over 1 s about (20, 0); the deform keys move the flag's
    // first influence by (2, 3) and the sheet's third vertex by (5, 5).
    r.setAnimation(0, "bend", false);
    r.advance(0.5f);
    const float c45 = 24 * std::sqrt(0.5f);
    expectPoints(meshOf(r, "flag"),
                 {{25, 1.5f}, {20 + c45, c45}, {20 + c45 - 10 * std::sqrt(0.5f), c45 + 10 * std::sqrt(0.5f)},
                  {0.5f * 24 + 0.5f * (20 + (4 - 10) * std::sqrt(0.5f)), 0.5f * 10 + 0.5f * ((4 + 10) * std::sqrt(0.5f))}},
                 "flag at 0.5 s");
    expectPoints(meshOf(r, "sheet"), {{0, 0}, {20, 0}, {22.5f, 22.5f}, {0, 20}}, "sheet at 0.5 s");
    r.advance(0.5f);
    expectPoints(meshOf(r, "flag"), {{26, 3}, {20, 24}, {10, 24}, {17, 7}}, "flag at 1 s");
    expectPoints(meshOf(r, "sheet"), {{0, 0}, {20, 0}, {25, 25}, {0, 20}}, "sheet at 1 s");
    // The slots' setup pose drops the deform.
    r.clearTrack(0);
    r.setToSetupPose();
    expectPoints(meshOf(r, "sheet"), {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, "sheet back in the setup pose");
}

TEST_F(FeatureTest, LinkedMeshTakesItsParentsShapeAndDeformOnItsOwnRegion) {
    SkeletonRig r = rig("mesh.json");
    r.setAnimation(0, "swap", false);
    r.advance(0);
    const SkeletonData& d = r.asset()->data;
    const int shown = r.pose()->slots()[0].attachment;
    ASSERT_EQ(shown, d.findPicture(0, "sheet2"));
    const MeshShape& linked = d.meshes[static_cast<size_t>(d.pictures[static_cast<size_t>(shown)].mesh)];
    // Region "blue" at (32, 0): the same layout on another part of the page.
    expectPoints(linked.uvs, {{0.5f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0}, {0.5f, 0}}, "linked uvs");
    EXPECT_EQ(linked.deformOf, d.findPicture(0, "sheet"));
    expectPoints(meshOf(r, "sheet"), {{0, 0}, {20, 0}, {25, 25}, {0, 20}}, "linked with its parent's deform");
}

TEST_F(FeatureTest, SkinsAreLookedUpBeforeTheDefaultSkin) {
    animtest::ErrorLines errors;
    SkeletonRig r = rig("skins.json");  // "badge" exists only in skin "party"
    ASSERT_FALSE(r.empty());
    const SkeletonData& d = r.asset()->data;
    EXPECT_EQ(r.skins(), (std::vector<std::string_view>{"default", "party", "plain"}));
    auto shown = [&](int slot) {
        const int pic = r.pose()->slots()[static_cast<size_t>(slot)].attachment;
        return pic < 0 ? std::string("none") : std::string(d.skins[static_cast<size_t>(d.pictures[static_cast<size_t>(pic)].skin)]);
    };
    // "feather" and the constraint "mark" (which pulls "marker" from (40, 0) onto the
    // feather at (0, 20)) need a skin that lists them: only "party" does.
    const size_t feather = static_cast<size_t>(d.findBone("feather"));
    const struct {
        const char* skin;
        bool ok;
        const char* hat;    // skin the hat picture comes from
        const char* badge;
        bool feather;       // the skin-required bone is active
        Vec2 marker;
    } steps[] = {
        {"", true, "default", "none", false, {40, 0}},
        {"party", true, "party", "party", true, {0, 20}},
        {"plain", true, "default", "none", false, {40, 0}},  // nothing of its own: the default hat
        {"nope", false, "default", "none", false, {40, 0}},  // unknown: nothing changes
        {"default", true, "default", "none", false, {40, 0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.skin);
        EXPECT_EQ(r.setSkin(s.skin), s.ok);
        r.advance(0);
        EXPECT_EQ(shown(0), s.hat);
        EXPECT_EQ(shown(1), s.badge);
        EXPECT_EQ(r.pose()->boneActive(feather), s.feather);
        EXPECT_NEAR(worldOf(r, "marker").x, s.marker.x, kEps);
        EXPECT_NEAR(worldOf(r, "marker").y, s.marker.y, kEps);
    }
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_NE(errors.lines()[0].find("nope"), std::string::npos);
}

TEST_F(FeatureTest, IkChainsBendAtTheJointToReachTheTarget) {
    // Upper and lower arm of length 10 from the origin, target at (10, 10): the law of
    // cosines gives 45 degrees at the shoulder, so the upper arm stays level and the
    // lower one points straight up. One-bone "aim" from (-20, 0) points at the target.
    SkeletonRig r = rig("ik.json");
    ASSERT_FALSE(r.empty());
    r.advance(0);
    const float aim = std::atan2(10.0f, 30.0f) * 180 / 3.14159265f;
    const struct {
        float time;
        float upper, lower, pointer;  // screen angles
    } steps[] = {
        {-1, 0, 90, aim},          // setup: bend positive, full mix
        {0, 90, 0, aim / 2},       // bend negative; aim at half mix
        {1, 0, 0, aim / 2},        // mix 0: the animated (setup) angles
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.time);
        if (s.time >= 0) {
            r.setAnimation(0, "flip", false);
            r.advance(s.time);
        }
        EXPECT_NEAR(angleOf(r, "upper"), s.upper, 0.01f);
        EXPECT_NEAR(angleOf(r, "lower"), s.lower, 0.01f);
        EXPECT_NEAR(angleOf(r, "pointer"), s.pointer, 0.01f);
    }
    r.clearTrack(0);
    r.setToSetupPose();
    const BoneState* lower = r.findBone("lower");
    const Vec2 tip = lower->world.apply({10, 0});
    EXPECT_NEAR(tip.x, 10, kEps);
    EXPECT_NEAR(tip.y, 10, kEps);
}

TEST_F(FeatureTest, InheritanceModesAndShear) {
    // The parent is turned 90 degrees and scaled 2: its x axis is (0, 2), y axis (-2, 0);
    // each child sits at (10, 0) in it, that is (0, 20).
    SkeletonRig r = rig("inherit.json");
    ASSERT_FALSE(r.empty());
    const struct {
        const char* bone;
        Vec2 at, xAxis, yAxis;
    } cases[] = {
        {"normal", {0, 20}, {0, 2}, {-2, 0}},
        {"onlyTranslation", {0, 20}, {1, 0}, {0, 1}},
        {"noRotationOrReflection", {0, 20}, {2, 0}, {0, 2}},
        {"noScale", {0, 20}, {0, 1}, {-1, 0}},
        {"noScaleOrReflection", {0, 20}, {0, 1}, {-1, 0}},
        // Under a mirrored parent (x scale -1): noScale keeps the mirroring, the other not.
        {"mirrorNoScale", {0, 0}, {-1, 0}, {0, 1}},
        {"mirrorNoScaleOrReflection", {0, 0}, {-1, 0}, {0, -1}},
        // shearY 30: the y axis leans to 120 degrees; the tip at (0, 10) follows it.
        {"sheared", {0, 0}, {1, 0}, {-0.5f, 0.8660254f}},
        {"tip", {-5, 8.660254f}, {1, 0}, {-0.5f, 0.8660254f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bone);
        const BoneState* b = r.findBone(c.bone);
        ASSERT_NE(b, nullptr);
        EXPECT_NEAR(b->world.tx, c.at.x, kEps);
        EXPECT_NEAR(b->world.ty, c.at.y, kEps);
        EXPECT_NEAR(b->world.a, c.xAxis.x, kEps);
        EXPECT_NEAR(b->world.b, c.xAxis.y, kEps);
        EXPECT_NEAR(b->world.c, c.yAxis.x, kEps);
        EXPECT_NEAR(b->world.d, c.yAxis.y, kEps);
    }
    // A shear key adds to the setup shear: x axis at 20, y axis at 90 + 30 + 30.
    r.setAnimation(0, "lean", false);
    r.advance(0);
    EXPECT_NEAR(angleOf(r, "sheared"), 20, 0.01f);
    const BoneState* s = r.findBone("sheared");
    EXPECT_NEAR(std::atan2(s->world.d, s->world.c) * 180 / 3.14159265f, 150, 0.01f);
}

TEST_F(FeatureTest, TransformConstraintsMoveBonesTowardsTheTarget) {
    // Leader at (30, 0), turned 45, x scale 2. "follow" (world): full rotation and
    // scale, half the way there; "local": the leader's own (local) values, full
    // rotation and scale, half the way to its position.
    SkeletonRig r = rig("transform.json");
    ASSERT_FALSE(r.empty());
    r.advance(0);
    const BoneState* f = r.findBone("follower");
    EXPECT_NEAR(angleOf(r, "follower"), 45, 0.01f);
    EXPECT_NEAR(f->worldX(), 15, kEps);
    EXPECT_NEAR(f->worldY(), 0, kEps);
    EXPECT_NEAR(f->worldScaleX(), 2, kEps);
    EXPECT_NEAR(f->worldScaleY(), 1, kEps);
    const BoneState* c = r.findBone("copy");
    EXPECT_NEAR(angleOf(r, "copy"), 45, 0.01f);
    EXPECT_NEAR(c->worldX(), 15, kEps);
    EXPECT_NEAR(c->worldY(), -5, kEps);  // y from -10 half the way to the leader's 0
    EXPECT_NEAR(c->worldScaleX(), 2, kEps);
    // A key halves the rotation mix and turns the others off.
    r.setAnimation(0, "loosen", false);
    r.advance(0);
    EXPECT_NEAR(angleOf(r, "follower"), 22.5f, 0.01f);
    EXPECT_NEAR(f->worldX(), 0, kEps);
    EXPECT_NEAR(f->worldScaleX(), 1, kEps);
}

TEST_F(FeatureTest, BlendModesDrawOrderAndDurationsOfUnreadTimelines) {
    SkeletonRig r = rig("blend.json");
    ASSERT_FALSE(r.empty());
    const SkeletonData& d = r.asset()->data;
    const SlotBlend want[] = {SlotBlend::Normal, SlotBlend::Additive, SlotBlend::Multiply, SlotBlend::Screen};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(d.slots[i].blend, want[i]) << i;
    // The clip reads only a draw-order timeline (keys at 0 and 1); an event at 1.5 s
    // still ends it.
    ASSERT_EQ(r.animations().size(), 1u);
    EXPECT_FLOAT_EQ(r.animations()[0].duration, 1.5f);
    EXPECT_EQ(r.pose()->drawOrder(), (std::vector<int>{0, 1, 2, 3}));
    r.setAnimation(0, "swap", false);
    r.advance(0);
    // "back" moves two places on: glow, shade, back, shine.
    EXPECT_EQ(r.pose()->drawOrder(), (std::vector<int>{1, 2, 0, 3}));
    r.advance(1);
    EXPECT_EQ(r.pose()->drawOrder(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(FeatureTest, NodesDrawMeshesAsTrianglesAndEachBlendModeApart) {
    const struct {
        const char* json;
        std::vector<size_t> vertices;  // per draw call
        std::vector<BlendFunc> blends;
    } cases[] = {
        {"mesh.json", {12}, {kBlendPremultiplied}},
        {"blend.json", {4, 4, 4, 4}, {kBlendPremultiplied, {1, 1}, {0x0306, 0x0303}, {1, 0x0301}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        SkeletonNode* node = SkeletonNode::create(c.json, "parts.atlas");
        animtest::RecordingCanvas canvas;
        node->draw(canvas, Affine{});
        ASSERT_EQ(canvas.calls.size(), c.vertices.size());
        for (size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_EQ(canvas.calls[i].vertices.size(), c.vertices[i]) << i;
            EXPECT_EQ(canvas.calls[i].blend, c.blends[i]) << i;
        }
    }
    drainReleasePool();
}

TEST_F(FeatureTest, VersionsAndNewerLayoutsAreNamed) {
    std::string base = animtest::readFixture("pma.json");
    auto withVersion = [&](const std::string& v) {
        std::string s = base;
        s.replace(s.find("3.8.99"), 6, v);
        return s;
    };
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(parseAtlas(animtest::readFixture("pma.atlas"), atlas, error)) << error;
    const struct {
        std::string json;
        bool ok;
        const char* says;
    } cases[] = {
        {base, true, ""},
        {withVersion("3.7.94"), true, ""},
        {withVersion("4.0.64"), false, "version 4.0.64 is not supported"},
        {withVersion("4.2.22"), false, "version 4.2.22"},
        {R"({"skeleton":{"hash":"x"},"bones":[{"name":"root"}]})", true, ""},
    };
    for (const auto& c : cases) {
        SkeletonData data;
        const bool ok = parseSkeletonJson(c.json, atlas, {{16, 16}}, 1, data, error);
        EXPECT_EQ(ok, c.ok) << c.json.substr(0, 80) << " -> " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
    // The newer atlas layout gives regions as "bounds" lines.
    const std::string newer = "pma.png\nsize:16,16\nfilter:Linear,Linear\npma:true\npatch\nbounds:0,0,16,16\n";
    EXPECT_FALSE(parseAtlas(newer, atlas, error));
    EXPECT_NE(error.find("4.x"), std::string::npos) << error;
    EXPECT_NE(error.find("bounds"), std::string::npos) << error;
}

TEST_F(FeatureTest, PremultipliedPagesAreTakenAsTheyAre) {
    // pma.png holds (128, 64, 0, 128): orange at half alpha, already premultiplied.
    const struct {
        const char* atlas;
        SkeletonLoadOptions options;
        std::array<uint8_t, 4> texel;
    } cases[] = {
        {"pma.atlas", {}, {128, 64, 0, 128}},                 // "pma: true"
        {"pma_unmarked.atlas", {true}, {128, 64, 0, 128}},    // the loader option
        {"pma_unmarked.atlas", {}, {64, 32, 0, 128}},         // taken as straight colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atlas);
        const auto asset = loadSkeletonAsset("pma.json", c.atlas, 1, c.options);
        ASSERT_NE(asset, nullptr);
        const Texture& page = *asset->pages[0];
        EXPECT_TRUE(page.premultiplied);
        EXPECT_EQ((std::array<uint8_t, 4>{page.pixels[0], page.pixels[1], page.pixels[2], page.pixels[3]}), c.texel);
    }
}

TEST_F(FeatureTest, FeaturesNotDrawnAreNamedOnceEach) {
    animtest::ErrorLines errors;
    const auto asset = loadSkeletonAsset("unsupported.json", "parts.atlas");
    ASSERT_NE(asset, nullptr);  // it still loads and draws what it can
    loadSkeletonAsset("unsupported.json", "parts.atlas");
    const auto lines = errors.lines();
    ASSERT_EQ(lines.size(), 3u);
    const char* features[] = {"two-colour tint", "path constraints", "clipping attachments"};
    for (const char* f : features) {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(f) != std::string::npos && l.find("unsupported.json") != std::string::npos;
        });
        EXPECT_NE(it, lines.end()) << f;
    }
}

TEST_F(FeatureTest, MalformedFeaturesFailNamingTheField) {
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(parseAtlas(animtest::readFixture("parts.atlas"), atlas, error)) << error;
    const std::string mesh = animtest::readFixture("mesh.json");
    const std::string skins = animtest::readFixture("skins.json");
    const std::string blend = animtest::readFixture("blend.json");
    const std::string ik = animtest::readFixture("ik.json");
    auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    const struct {
        const char* what;
        std::string json;
        const char* path;
    } cases[] = {
        {"blend mode", replaced(blend, R"("blend": "screen")", R"("blend": "glow")"), "slots[3].blend"},
        {"inheritance mode", R"({"bones":[{"name":"r"},{"name":"c","parent":"r","transform":"sideways"}]})",
         "bones[1].transform"},
        {"IK bones not parent and child", replaced(ik, R"("bones": [ "upper", "lower" ])", R"("bones": [ "upper", "pointer" ])"),
         "ik[0].bones"},
        {"IK target", replaced(ik, R"("target": "target" },)", R"("target": "nobody" },)"), "ik[0].target"},
        {"triangle index", replaced(mesh, "[ 0, 1, 2, 2, 3, 0 ]", "[ 0, 1, 2, 2, 3, 4 ]"), "skins.default.sheet.sheet.triangles"},
        {"weighted vertex cut short", replaced(mesh, "2, 4, 10, 0.5", "2, 4, 10"), "skins.default.flag.flag.vertices"},
        {"weighted bone index", replaced(mesh, "1, 1, 24, 0, 1,", "1, 7, 24, 0, 1,"), "skins.default.flag.flag.vertices"},
        {"linked mesh parent", replaced(mesh, R"("parent": "sheet")", R"("parent": "nothing")"),
         "skins.default.sheet.sheet2.parent"},
        {"deform of no mesh", replaced(mesh, R"("flag": { "flag": [)", R"("flag": { "pole": [)"), "animations.bend.deform.default.flag.pole"},
        {"deform longer than the mesh", replaced(mesh, R"("offset": 4, "vertices": [ 5, 5 ] } ] } })", R"("offset": 7, "vertices": [ 5, 5 ] } ] } })"),
         "animations.swap.deform.default.sheet.sheet[0].vertices"},
        {"draw order offset", replaced(blend, R"("offset": 2)", R"("offset": 9)"), "animations.swap.drawOrder[0].offsets[0].offset"},
        {"duplicate skin", replaced(skins, R"({ "name": "plain" })", R"({ "name": "party" })"), "skins.party"},
        {"second default skin", replaced(skins, R"({ "name": "plain" })", R"({ "name": "default" })"), "skins.default"},
        {"attachment in no skin", replaced(skins, R"("attachment": "badge")", R"("attachment": "medal")"), "slots[1].attachment"},
        {"skin bone", replaced(skins, R"("bones": [ "feather" ])", R"("bones": [ "quill" ])"), "skins.party.bones[0]"},
        {"skin constraint", replaced(skins, R"("transform": [ "mark" ])", R"("transform": [ "pull" ])"),
         "skins.party.transform[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SkeletonData data;
        EXPECT_FALSE(parseSkeletonJson(c.json, atlas, {{64, 32}}, 1, data, error));
        EXPECT_EQ(error.substr(0, error.find(':')), c.path) << error;
        EXPECT_TRUE(data.bones.empty());
    }
}

TEST_F(FeatureTest, MeshTextureCoordinatesMatchRegionsOnRotatedAndTrimmedPieces) {
    // A mesh whose four vertices sit on the packed picture's corners must sample the
    // same page places as a region of that piece: "arm" is stored turned a quarter,
    // "body" trimmed from 44 x 24 to 40 x 20 at offset (2, 2).
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(parseAtlas(animtest::readFixture("chain.atlas"), atlas, error)) << error;
    const struct {
        const char* piece;
        float s0, s1, t0, t1;  // the packed area in fractions of the original, y down
    } cases[] = {{"arm", 0, 1, 0, 1}, {"body", 2.0f / 44, 42.0f / 44, 2.0f / 24, 22.0f / 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        char uvs[160];
        std::snprintf(uvs, sizeof uvs, "%g,%g, %g,%g, %g,%g, %g,%g", c.s0, c.t1, c.s1, c.t1, c.s0, c.t0, c.s1, c.t0);
        const std::string json = std::string(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],)") +
                                 R"("skins":{"default":{"s":{"r":{"path":")" + c.piece +
                                 R"(","width":10,"height":10},"m":{"type":"mesh","path":")" + c.piece +
                                 R"(","uvs":[)" + uvs + R"(],"triangles":[0,1,2],"vertices":[0,0,1,0,0,1,1,1]}}}}})";
        SkeletonData data;
        ASSERT_TRUE(parseSkeletonJson(json, atlas, {{64, 32}, {32, 64}}, 1, data, error)) << error;
        const SkinPicture& region = data.pictures[static_cast<size_t>(data.findPicture(0, "r"))];
        const SkinPicture& mesh = data.pictures[static_cast<size_t>(data.findPicture(0, "m"))];
        const std::vector<Vec2>& got = data.meshes[static_cast<size_t>(mesh.mesh)].uvs;
        expectPoints(got, {region.uvs.begin(), region.uvs.end()}, c.piece);
    }
}

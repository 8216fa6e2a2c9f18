// Skeletons on the headless surface: meshes, a weighted mesh after a bone turn and
// a deform key, a skin switch, the four blend modes and premultiplied pages, read
// back as pixels. The fixture pages (tests/fixtures/anim/make_pages.py) have
// known colours; one design unit is one pixel (render_fixture.h).
#include <gtest/gtest.h>

#include "core/log.h"
#include "core/ref.h"
#include "core/texture_cache.h"
#include "render_fixture.h"
#include "skeleton/skeleton_node.h"

namespace kite::test {
namespace {

class SkeletonPixels : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        setLogEcho(false);
        TextureCache::instance().setAssetRoot(std::string(TW_SOURCE_DIR) + "/tests/fixtures/anim");
        clearSkeletonCache();
    }
    void TearDown() override {
        RenderTest::TearDown();
        drainReleasePool();
        clearSkeletonCache();
        TextureCache::instance().clear();
        setLogEcho(true);
    }
    // A flat backdrop over the whole surface.
    void backdrop(Color4B c) { fill(nullptr, kBlendPremultiplied, 0, 0, kW, kH, c); }
    // The skeleton drawn with its setup bounds' lower-left corner at the origin.
    SkeletonNode* draw(const char* json, const char* atlas = "parts.atlas", SkeletonLoadOptions options = {}) {
        SkeletonNode* node = SkeletonNode::create(json, atlas, 1, options);
        node->draw(*renderer, Affine{});
        return node;
    }
    void expectPixels(const std::vector<std::pair<Vec2, Color4B>>& want, const char* what) {
        for (const auto& [at, colour] : want)
            EXPECT_PRED3(near, pixel(static_cast<int>(at.x), static_cast<int>(at.y)), colour, 2)
                << what << " at " << at.x << ", " << at.y;
    }
};

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kNone{0, 0, 0, 0};

TEST_F(SkeletonPixels, AMeshShowsItsRegionTheRightWayUp) {
    // The 20 x 20 sheet maps region "quads": red top-left, green top-right, blue
    // bottom-left, white bottom-right. The flag (x 24..44, y 0..10) shows it squashed.
    draw("mesh.json");
    expectPixels({{{4, 15}, kRed}, {{15, 15}, kGreen}, {{4, 4}, kBlue}, {{15, 4}, kWhite},
                  {{27, 7}, kRed}, {{41, 7}, kGreen}, {{27, 2}, kBlue}, {{41, 2}, kWhite},
                  {{22, 10}, kNone}, {{50, 5}, kNone}},
                 "setup");
}

TEST_F(SkeletonPixels, AWeightedMeshFollowsItsBonesAndDeformKeys) {
    // After 1 s of "bend" bone b has turned 90 degrees about (20, 0): the flag's
    // corners are (26, 3), (20, 24), (10, 24), (17, 7), and the sheet's top-right
    // corner is dragged to (25, 25). The flag is drawn over the sheet.
    SkeletonNode* node = SkeletonNode::create("mesh.json", "parts.atlas");
    node->setAnimation(0, "bend", false);
    node->advance(1);
    node->draw(*renderer, Affine{});
    // Inside the triangle (26, 3), (20, 24), (10, 24): texture bottom-right, white.
    // Where the flag was in the setup pose nothing is left; the sheet still shows
    // red at its top-left, and reaches (23, 22) only because of the deform key.
    expectPixels({{{18, 17}, kWhite}, {{40, 5}, kNone}, {{4, 15}, kRed}, {{4, 4}, kBlue}}, "bent");
    EXPECT_NE(pixel(23, 22), kNone);
}

TEST_F(SkeletonPixels, ASkinSwitchChangesThePictures) {
    SkeletonNode* node = SkeletonNode::create("skins.json", "parts.atlas");
    node->draw(*renderer, Affine{});
    // The plume's bone needs a skin that brings it: only "party" shows it.
    const Color4B grey{128, 128, 128, 255};
    expectPixels({{{8, 8}, kRed}, {{32, 8}, kNone}, {{8, 28}, kNone}}, "default skin");
    ASSERT_TRUE(node->setSkin("party"));
    renderer->clear({0, 0, 0, 0});
    node->draw(*renderer, Affine{});
    expectPixels({{{8, 8}, kBlue}, {{32, 8}, kGreen}, {{8, 28}, grey}}, "party skin");
}

TEST_F(SkeletonPixels, BlendModesMixWithWhatIsBelow) {
    // Over grey 100: normal red covers it; additive green adds (100, 355 -> 255, 100);
    // multiply by grey 128 gives 100 * 128 / 255 = 50; screen with blue gives
    // src + dst * (1 - src) = (100, 100, 255).
    backdrop({100, 100, 100, 255});
    draw("blend.json");
    expectPixels({{{8, 8}, {255, 0, 0, 255}},
                  {{24, 8}, {100, 255, 100, 255}},
                  {{40, 8}, {50, 50, 50, 255}},
                  {{56, 8}, {100, 100, 255, 255}},
                  {{8, 30}, {100, 100, 100, 255}}},
                 "blend modes");
}

TEST_F(SkeletonPixels, PremultipliedPagesAreNotDarkenedTwice) {
    // The page holds orange at half alpha, premultiplied: (128, 64, 0, 128). Over
    // black it must come out as (128, 64, 0); premultiplied again it would be
    // (64, 32, 0), as a page not marked "pma" is taken.
    const struct {
        const char* atlas;
        SkeletonLoadOptions options;
        Color4B want;
    } cases[] = {
        {"pma.atlas", {}, {128, 64, 0, 255}},
        {"pma_unmarked.atlas", {true}, {128, 64, 0, 255}},
        {"pma_unmarked.atlas", {}, {64, 32, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atlas);
        renderer->clear({0, 0, 0, 1});
        draw("pma.json", c.atlas, c.options);
        EXPECT_PRED3(near, pixel(8, 8), c.want, 1);
    }
}

}  // namespace
}  // namespace kite::test

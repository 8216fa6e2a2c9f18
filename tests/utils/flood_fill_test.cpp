// flood_fill_test.cpp - SpriteFloodFill: regions, outlines, the colour rules, the
// point-to-texel mapping, the range stack's growth and the refusals.
#include "utils/SpriteFloodFill.h"

#include "core/log.h"
#include "core/sprite.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

using kite::RefPtr;
using kite::Vec2;

// The inks and the two fill colours all differ, so letters() can tell every texel apart. Both
// fills have a channel of 16 or more, which keeps them clear of the near-black rule.
constexpr Color4B kBlack{0, 0, 0, 255}, kPaper{250, 240, 200, 255}, kSky{120, 190, 250, 255};
constexpr Color4B kRed{220, 30, 40, 255}, kGreen{30, 200, 60, 255};
const std::map<char, Color4B> kInk = {{'#', kBlack}, {'.', kPaper}, {'o', kSky}};

// Each test draws a picture, fills it from a world point and reads the texels back from `texture`.
// A test that needs another size, format or parent sets `texture` itself, and over() then follows
// it.
class FloodFillTest : public UtilsRenderTest {
protected:
    // A fill sprite of `rows` whose lower-left corner is at the world origin, so that
    // texel (x, y) lies under the world point (x + 0.5, h - y - 0.5).
    SpriteFloodFill* make(const std::vector<std::string>& rows,
                          const std::map<char, Color4B>& palette = kInk) {
        // Replaces the fixture's texture, so after a second make() over() and letters() refer to
        // the new picture and no longer to the earlier sprite's.
        texture = picture(rows, palette);
        RefPtr<kite::Sprite> source = kite::Sprite::createWithTexture(texture);
        SpriteFloodFill* fill = SpriteFloodFill::spriteWithImage(source.get());
        EXPECT_NE(fill, nullptr);
        // EXPECT_NE records a failure but carries on, so a refused picture has to leave here
        // before the pointer is used.
        if (!fill) return nullptr;
        // Half the size puts the lower-left corner at the origin: the 12 x 8 ring goes to (6, 4).
        fill->setPosition(texture->contentSize().width / 2, texture->contentSize().height / 2);
        return fill;
    }
    // Rows count down from the top while world y counts up, hence the flip: in an 8-row picture
    // texel (0, 0) gives (0.5, 7.5). The half steps aim at texel centres, away from the edges
    // where rounding would matter.
    Vec2 over(int x, int y) const {
        return {x + 0.5f, texture->contentSize().height - y - 0.5f};
    }
    // The picture as letters again: '#' '.' 'o' as drawn, 'R', 'G' for the fill colours,
    // '?' for anything else.
    std::vector<std::string> letters() const {
        std::vector<std::string> out;
        for (int y = 0; y < texture->contentSize().height; ++y) {
            std::string row;
            for (int x = 0; x < texture->contentSize().width; ++x) {
                const Color4B c = texture->pixelAt({float(x), float(y)});
                row += c == kBlack ? '#' : c == kPaper ? '.' : c == kSky ? 'o' : c == kRed ? 'R'
                       : c == kGreen ? 'G' : '?';
            }
            out.push_back(row);
        }
        return out;
    }

    // Shared with the sprite, so a test sees the fill's writes directly in the pixels without
    // drawing anything.
    std::shared_ptr<MutableTexture> texture;
};

// Two separate fillable regions: the paper outside, joined all the way round, and a loop of sky
// around two black texels. Row 0 is the top.
const std::vector<std::string> kRing = {
    "............",
    "...######...",
    "...#oooo#...",
    "...#o##o#...",
    "...#oooo#...",
    "...######...",
    "............",
    "............",
};

TEST_F(FloodFillTest, RegionBoundedByTheEdgesFillsToThemAndNoFurther) {
    SpriteFloodFill* fill = make(kRing);
    fill->fillFromPoint(over(0, 0), kRed);
    EXPECT_EQ(letters(), (std::vector<std::string>{
                             "RRRRRRRRRRRR",
                             "RRR######RRR",
                             "RRR#oooo#RRR",
                             "RRR#o##o#RRR",
                             "RRR#oooo#RRR",
                             "RRR######RRR",
                             "RRRRRRRRRRRR",
                             "RRRRRRRRRRRR",
                         }));
    // The seed colour is the one found before the fill, although that texel is red by now.
    EXPECT_EQ(fill->seedColor(), kPaper);
    EXPECT_TRUE(fill->visited(11, 7));
    EXPECT_FALSE(fill->visited(5, 2));
    fill->fillFromPoint(over(5, 4), kGreen);  // the ring's inside, reached round the corner
    // The start (5, 4) has black above it, so row 2 can be reached only through the single sky
    // texels at columns 4 and 7 of row 3.
    EXPECT_EQ(letters()[2], "RRR#GGGG#RRR");
    EXPECT_EQ(letters()[3], "RRR#G##G#RRR");
}

TEST_F(FloodFillTest, OutlineTouchFillsNothingButTheTextureIsStillUploaded) {
    SpriteFloodFill* fill = make(kRing);
    // A copy of the bytes, since the fill writes into the same vector.
    const std::vector<uint8_t> before = texture->pixels;
    const uint64_t version = texture->version;
    fill->fillFromPoint(over(3, 1), kRed);
    EXPECT_EQ(texture->pixels, before);
    // The version has to rise even though no byte changed.
    EXPECT_GT(texture->version, version);
    // Any near-black outline counts as well: r, g and b all 0 at any alpha.
    auto faint = make({"..", ".x"}, {{'.', kPaper}, {'x', Color4B{0, 0, 0, 10}}});
    faint->fillFromPoint(over(1, 1), kRed);
    // `texture` is the 2 x 2 picture now. Its seed has alpha 10 but no colour, so it is an outline
    // and stays as it was.
    EXPECT_EQ(texture->pixelAt({1, 1}), (Color4B{0, 0, 0, 10}));
    EXPECT_EQ(texture->pixelAt({0, 0}), kPaper);
}

// Painted texels still match the seed here, so colour cannot tell finished texels from pending
// ones. The visited marks have to end the fill, and they must still cover the whole region.
TEST_F(FloodFillTest, FillWithTheSeedColourEndsAndChangesNothing) {
    SpriteFloodFill* fill = make(kRing);
    const std::vector<uint8_t> before = texture->pixels;
    fill->fillFromPoint(over(0, 7), kPaper);
    EXPECT_EQ(texture->pixels, before);
    EXPECT_TRUE(fill->visited(0, 0));
    EXPECT_TRUE(fill->visited(11, 7));
    EXPECT_FALSE(fill->visited(4, 2));
}

// A colour with r, g and b all below 16 is replaced by (20, 15, 15, 255), because a region painted
// pure black would become an outline that no later fill could enter.
TEST_F(FloodFillTest, DarkColoursFillAsNearBlackWhichCanBeFilledAgain) {
    struct Case {
        Color4B chosen, used;
    };
    const Color4B nearBlack{20, 15, 15, 255};
    // The cases sit on both sides of the limit: (15, 0, 7, 0) is replaced, alpha included, while a
    // single channel of 16 keeps the colour and its alpha of 128.
    for (const Case c : {Case{{0, 0, 0, 255}, nearBlack}, Case{{15, 15, 15, 255}, nearBlack},
                         Case{{15, 0, 7, 0}, nearBlack}, Case{{16, 0, 0, 255}, {16, 0, 0, 255}},
                         Case{{0, 0, 16, 128}, {0, 0, 16, 128}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.chosen));
        SpriteFloodFill* fill = make(kRing);
        fill->fillFromPoint(over(0, 0), c.chosen);
        EXPECT_EQ(fill->fillColor(), c.used);
        EXPECT_EQ(texture->pixelAt({11, 0}), c.used);
        EXPECT_EQ(texture->pixelAt({5, 2}), kSky);
        if (c.used.r + c.used.g + c.used.b == 0) continue;
        // Starts from the opposite corner, so the whole dark region has to be accepted as a seed
        // and still be in one piece.
        fill->fillFromPoint(over(11, 7), kGreen);
        EXPECT_EQ(letters()[0], "GGGGGGGGGGGG");
    }
}

TEST_F(FloodFillTest, AlphaDoesNotSeparateButOneStepOfColourDoes) {
    struct Case {
        const char* name;
        Color4B between;
        bool joins;
    };
    const Color4B seed{100, 100, 100, 255};
    for (const Case c : {Case{"alpha 0", {100, 100, 100, 0}, true},
                         Case{"alpha 254", {100, 100, 100, 254}, true},
                         Case{"red + 1", {101, 100, 100, 255}, false},
                         Case{"green - 1", {100, 99, 100, 255}, false},
                         Case{"blue + 1", {100, 100, 101, 255}, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpriteFloodFill::checkPixel(seed, c.between), c.joins);
        // The black row closes the way round, so the third texel can be reached only across the
        // middle one. It turns red just when `between` counts as the seed colour.
        SpriteFloodFill* fill = make({"sxs", "###"}, {{'s', seed}, {'x', c.between}, {'#', kBlack}});
        fill->fillFromPoint(over(0, 0), kRed);
        EXPECT_EQ(texture->pixelAt({0, 0}), kRed);
        EXPECT_EQ(texture->pixelAt({1, 0}), c.joins ? kRed : c.between);
        EXPECT_EQ(texture->pixelAt({2, 0}), c.joins ? kRed : seed);
    }
}

TEST_F(FloodFillTest, EachFillStartsWithAClearedVisitedMap) {
    SpriteFloodFill* fill = make(kRing);
    fill->fillFromPoint(over(0, 0), kRed);
    // Marks left over from the first fill would make this whole region look done, and it would
    // stay red.
    fill->fillFromPoint(over(6, 7), kGreen);  // the same region, seed now red
    EXPECT_EQ(letters()[0], "GGGGGGGGGGGG");
    EXPECT_EQ(letters()[7], "GGGGGGGGGGGG");
    EXPECT_EQ(fill->seedColor(), kRed);
    fill->fillFromPoint(over(4, 2), kRed);
    EXPECT_FALSE(fill->visited(0, 0));  // only the last fill's marks are kept
    EXPECT_TRUE(fill->visited(4, 2));
}

// Every texel its own colour, so a fill changes exactly the texel it starts on.
TEST_F(FloodFillTest, WorldPointsMapToTexelsThroughParentPositionAndScale) {
    // Red runs from 5 to 155 and green from 5 to 145, so no two texels match and none equals kRed.
    // The blue of 7 keeps them all from being outlines.
    std::vector<uint8_t> bytes;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) bytes.insert(bytes.end(), {uint8_t(x * 10 + 5), uint8_t(y * 20 + 5), 7, 255});
    texture = MutableTexture::create(bytes.data(), kite::PixelFormat::RGBA8888, 16, 8, {16, 8});
    RefPtr<kite::Node> parent = kite::Node::create();
    parent->setPosition(100, 50);
    RefPtr<SpriteFloodFill> fill =
        SpriteFloodFill::spriteWithImage(RefPtr<kite::Sprite>(kite::Sprite::createWithTexture(texture)).get());
    parent->addChild(fill.get());
    // In the parent: centre (40, 30), scale 2 -> left 24, right 56, bottom 22, top 38.
    fill->setPosition(40, 30);
    // With the parent at (100, 50) the picture covers world x 124 to 156 and y 72 to 88, two units
    // a texel. The point (127.9, 87.9) gives 3.9 / 2 = 1.95, column 1, and 0.1 / 2 = 0.05, row 0.
    // The bottom edge gives 16 / 2 = 8, past the last row, 7.
    fill->setScale(2);
    struct Case {
        Vec2 world;
        int x, y;  // the texel filled; x < 0: none
    };
    for (const Case c : std::vector<Case>{
             {{124.5f, 87.5f}, 0, 0},    // just inside the top-left corner
             {{124, 80}, 0, 4},          // on the left edge
             {{127.9f, 87.9f}, 1, 0},
             {{155.9f, 72.1f}, 15, 7},   // just inside the bottom-right corner
             {{140, 88}, 8, 0},          // on the top edge: row 0
             {{140, 72}, -1, 0},         // on the bottom edge: one row below the picture
             {{156, 80}, -1, 0},         // on the right edge: one column past it
             {{123.9f, 80}, -1, 0},      // outside
             {{140, 88.1f}, -1, 0},
             {{40, 30}, -1, 0}}) {       // the sprite's own position, not a world point
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
        const std::vector<uint8_t> before = texture->pixels;
        fill->fillFromPoint(c.world, kRed);
        // Counting as well as comparing positions catches a fill that touches nothing or spreads
        // to a neighbour.
        int changed = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                if (texture->pixelAt({float(x), float(y)}) == kRed) {
                    ++changed;
                    EXPECT_EQ(x, c.x);
                    EXPECT_EQ(y, c.y);
                }
        EXPECT_EQ(changed, c.x < 0 ? 0 : 1);
        // Puts the distinct colours back. Red left by one case would be counted again in the next.
        texture->pixels = before;
    }
}

TEST_F(FloodFillTest, RangeStackGrowsInsteadOfOverrunningItsBlock) {
    // A comb: the top row joins 32 teeth, so one pass over it leaves 32 runs pending,
    // while a 64 x 4 picture's block holds 64 * 4 / 12 - 1 = 20.
    std::string open, teeth;
    // Even columns are open and odd ones black, which makes the 32 teeth. `teeth` is the same row
    // as it should look once filled.
    for (int x = 0; x < 64; ++x) open += x % 2 ? '#' : '.', teeth += x % 2 ? '#' : 'R';
    SpriteFloodFill* fill = make({std::string(64, '.'), open, open, open});
    // The division is whole: 256 / 12 is 21, less one record is 20.
    EXPECT_EQ(fill->stackCapacity(), 20u);
    fill->fillFromPoint(over(63, 0), kRed);
    EXPECT_GT(fill->stackCapacity(), 20u);
    EXPECT_EQ(letters(), (std::vector<std::string>{std::string(64, 'R'), teeth, teeth, teeth}));
    // A picture of a few texels has a block of less than two records: it grows too.
    SpriteFloodFill* tiny = make({"..", ".."});
    tiny->fillFromPoint(over(0, 0), kGreen);
    EXPECT_EQ(letters(), (std::vector<std::string>{"GG", "GG"}));
}

TEST_F(FloodFillTest, RangeStackIsLastInFirstOut) {
    RangeStack stack;
    // At 12 bytes a record, 36 bytes leave two usable ones, so the five pushes below must make the
    // block grow with ranges already in it.
    SpriteFloodFill::initStack(&stack, 36);  // three records, the first never used
    EXPECT_TRUE(SpriteFloodFill::checkStack(&stack));
    for (int i = 0; i < 5; ++i) SpriteFloodFill::pushRange(&stack, {i, i + 1, i * 2});
    // Pointer difference in records, so it counts the pending ranges, and it must still hold after
    // the block has grown.
    EXPECT_EQ(stack.top - stack.bottom, 5);
    // y is twice x1 in each record, so a mix-up of records or fields during growth would show.
    for (int i = 4; i >= 0; --i) {
        const FillRange r = SpriteFloodFill::popRange(&stack);
        EXPECT_EQ(r.x1, i);
        EXPECT_EQ(r.y, i * 2);
    }
    // checkStack() is expected to be true whenever nothing is pending: after initStack(), after
    // the last pop and after resetStack().
    EXPECT_TRUE(SpriteFloodFill::checkStack(&stack));
    SpriteFloodFill::pushRange(&stack, {1, 2, 3});
    // Drops the pending range without popping it.
    SpriteFloodFill::resetStack(&stack);
    EXPECT_TRUE(SpriteFloodFill::checkStack(&stack));
    SpriteFloodFill::freeStack(&stack);
    EXPECT_EQ(stack.block, nullptr);
}

TEST_F(FloodFillTest, EveryFormatFillsItsOwnStoredValues) {
    for (const kite::PixelFormat f : {kite::PixelFormat::RGBA8888, kite::PixelFormat::RGBA4444,
                                      kite::PixelFormat::RGB5A1, kite::PixelFormat::RGB565,
                                      kite::PixelFormat::A8}) {
        SCOPED_TRACE(int(f));
        const std::vector<uint8_t> zeros(6 * 2 * kite::bytesPerPixel(f));
        texture = MutableTexture::create(zeros.data(), f, 6, 2, {6, 2});
        texture->fill(kPaper);
        // Black in both rows of column 2 cuts the picture into columns 0 to 1 and 3 to 5, so a
        // fill from the left must not reach column 4.
        texture->setPixelAt({2, 0}, kBlack);
        texture->setPixelAt({2, 1}, kBlack);
        // Read back after storing, because the 16-bit formats cannot keep all eight bits of a
        // channel.
        const Color4B paper = texture->pixelAt({0, 0});
        RefPtr<SpriteFloodFill> fill = SpriteFloodFill::spriteWithImage(
            RefPtr<kite::Sprite>(kite::Sprite::createWithTexture(texture)).get());
        fill->setPosition(3, 1);
        fill->fillFromPoint(over(0, 1), kSky);
        // Encoding and decoding kSky gives the value this format can really hold, which is what a
        // filled texel reads as.
        const Color4B sky = MutableTexture::decode(f, [&] {
            uint32_t raw = 0;
            MutableTexture::encode(f, kSky, raw);
            return raw;
        }());
        // A8 reads every texel as white: its outline is no outline, all of it fills.
        const bool a8 = f == kite::PixelFormat::A8;
        EXPECT_EQ(texture->pixelAt({1, 0}), sky);
        EXPECT_EQ(texture->pixelAt({2, 0}), a8 ? sky : kBlack);
        EXPECT_EQ(texture->pixelAt({4, 1}), a8 ? sky : paper);
    }
}

TEST_F(FloodFillTest, TheFillShowsOnScreen) {
    SpriteFloodFill* fill = make(kRing);
    // One and zero make the sprite replace what is behind it, so screen pixels can be compared
    // with texel colours exactly.
    fill->setBlendFunc({kite::blend::kOne, kite::blend::kZero});
    const auto before = drawScene(*fill);
    EXPECT_EQ(at(before, kW, kH, 0, 0), kPaper);
    fill->fillFromPoint(over(0, 7), kRed);
    // The same sprite drawn again: the new colour appears only if the changed pixels reach the
    // texture used for drawing.
    const auto after = drawScene(*fill);
    EXPECT_EQ(at(after, kW, kH, 0, 0), kRed);
    EXPECT_EQ(at(after, kW, kH, 5, 5), kSky);  // texel (5, 2), inside the ring
    // Screen rows count from the bottom, so (3, 2) shows texel (3, 8 - 1 - 2) = (3, 5), a corner
    // of the ring.
    EXPECT_EQ(at(after, kW, kH, 3, 2), kBlack);
}

TEST_F(FloodFillTest, PicturesThatCannotBeFilledAreRefused) {
    // One column over the 1024 limit; the picture below is one row over 768. The other side is
    // kept at 2, so only one limit is broken each time.
    const std::vector<uint8_t> wide(1025 * 2 * 4, 200);
    const auto big = MutableTexture::create(wide.data(), kite::PixelFormat::RGBA8888, 1025, 2, {1025, 2});
    RefPtr<kite::Sprite> bigSprite = kite::Sprite::createWithTexture(big);
    EXPECT_EQ(SpriteFloodFill::spriteWithImage(bigSprite.get()), nullptr);
    const std::vector<uint8_t> tall(2 * 769 * 4, 200);
    const auto high = MutableTexture::create(tall.data(), kite::PixelFormat::RGBA8888, 2, 769, {2, 769});
    EXPECT_EQ(SpriteFloodFill::spriteWithImage(
                  RefPtr<kite::Sprite>(kite::Sprite::createWithTexture(high)).get()),
              nullptr);
    // Has a size and four bytes of pixels, but is a plain Texture, so its type alone is the reason
    // for refusal.
    auto plain = std::make_shared<kite::Texture>();
    plain->width = plain->height = 1;
    plain->pixels = {1, 2, 3, 4};
    EXPECT_EQ(SpriteFloodFill::spriteWithImage(
                  RefPtr<kite::Sprite>(kite::Sprite::createWithTexture(plain)).get()),
              nullptr);
    // A null sprite is refused with the same report as the plain texture, which makes the second
    // pair.
    EXPECT_EQ(SpriteFloodFill::spriteWithImage(nullptr), nullptr);
    const std::string tooBig = "Picture larger than the 1024 x 768 fill map|initWithImage";
    const std::string notMutable = "Sprite must show a MutableTexture with pixels|initWithImage";
    // Each pair of identical reports in a row is one line and a count.
    EXPECT_EQ(reports(), (std::vector<std::string>{tooBig, notMutable}));
    // The count for the last run of repeats is written only once it is flushed. Its text starts
    // with "last error repeated", so assertionReports() would not list it, and the event is read
    // directly.
    kite::flushRepeatedErrors();
    EXPECT_EQ(trace.ofKind("error").back().str("text").rfind(
                  "last error repeated 1 more times: assertion failed: Sprite must show", 0),
              0u);
}

TEST_F(FloodFillTest, TheLargestPictureFillsToItsFarCorner) {
    // Exactly at both limits, in a single colour, so the whole picture is one region.
    const std::vector<uint8_t> bytes(1024 * 768 * 4, 200);
    texture = MutableTexture::create(bytes.data(), kite::PixelFormat::RGBA8888, 1024, 768, {1024, 768});
    RefPtr<SpriteFloodFill> fill = SpriteFloodFill::spriteWithImage(
        RefPtr<kite::Sprite>(kite::Sprite::createWithTexture(texture)).get());
    // ASSERT ends the test here, as the lines below use the sprite.
    ASSERT_TRUE(fill);
    fill->setPosition(512, 384);
    fill->fillFromPoint(over(0, 0), kRed);
    EXPECT_EQ(texture->pixelAt({1023, 767}), kRed);
    EXPECT_EQ(texture->pixelAt({0, 767}), kRed);
    // The last texel of the largest picture allowed also has to have its mark in the fill map.
    EXPECT_TRUE(fill->visited(1023, 767));
}

}  // namespace
}  // namespace utils_test

// PNG reading and writing, and the texture cache: colour types, premultiplied
// pixels, sharing, and one error plus an empty texture for broken files.
#include <gtest/gtest.h>
#include <spng.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/log.h"
#include "core/png.h"
#include "core/texture_cache.h"
#include "core/trace.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder as the asset root. The cache is one object shared by the whole
// process and remembers failed names too, so it is cleared on both sides of a test; otherwise a
// name used in one could be answered with a texture from another.
class PictureFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        kite::setLogEcho(false);
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kite-tex-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        kite::TextureCache::instance().clear();
        kite::TextureCache::instance().setAssetRoot(dir_.string());
    }
    void TearDown() override {
        kite::TextureCache::instance().clear();
        kite::TextureCache::instance().setAssetRoot("");
        fs::remove_all(dir_);
        kite::setLogEcho(true);
    }
    std::string file(const char* name) const { return (dir_ / name).string(); }
    void writeBytes(const char* name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the caller goes on to read it.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

// Encodes raw scanlines of any colour type straight through libspng, so the reader
// is checked against files our own writer never makes.
std::vector<uint8_t> encodeRaw(uint8_t colorType, uint8_t depth, int w, int h,
                               const std::vector<uint8_t>& data,
                               const std::vector<spng_plte_entry>& palette = {},
                               const std::vector<uint8_t>& trns = {}) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(w);
    ihdr.height = static_cast<uint32_t>(h);
    ihdr.bit_depth = depth;
    ihdr.color_type = colorType;
    spng_set_ihdr(ctx, &ihdr);
    if (!palette.empty()) {
        // libspng keeps the palette and its alpha values in fixed arrays of 256 entries, so a
        // caller may pass at most that many of each.
        spng_plte plte{};
        plte.n_entries = static_cast<uint32_t>(palette.size());
        std::copy(palette.begin(), palette.end(), plte.entries);
        spng_set_plte(ctx, &plte);
    }
    // Fills the alpha list that belongs to palette entries, so `trns` makes sense only with the
    // indexed colour type.
    if (!trns.empty()) {
        spng_trns t{};
        t.n_type3_entries = static_cast<uint32_t>(trns.size());
        std::copy(trns.begin(), trns.end(), t.type3_alpha);
        spng_set_trns(ctx, &t);
    }
    // SPNG_FMT_PNG says the data already has the layout given in the header, so nothing is
    // converted on the way in; the finalize flag also writes the closing chunk.
    int rc = spng_encode_image(ctx, data.data(), data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    EXPECT_EQ(rc, 0) << spng_strerror(rc);
    size_t length = 0;
    // Fetching the buffer hands its ownership to the caller, hence the copy and the free() here,
    // apart from freeing the context.
    auto* buffer = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &length, &rc));
    std::vector<uint8_t> out(buffer, buffer + length);
    free(buffer);
    spng_ctx_free(ctx);
    return out;
}

TEST_F(PictureFiles, DecodesEveryColourTypeToRgba) {
    // The palette case stores the indices 1 and 0: entry 1 is (40, 50, 60) with alpha 128 and
    // comes first, then entry 0 with alpha 255. In the 16-bit case the bytes 0x00, 0x80 form
    // 0x8000, which comes down to 128.
    const struct {
        const char* name;
        std::vector<uint8_t> png;
        std::vector<uint8_t> rgba;  // two pixels, straight alpha
    } cases[] = {
        {"grey 8",
         encodeRaw(SPNG_COLOR_TYPE_GRAYSCALE, 8, 2, 1, {0, 200}),
         {0, 0, 0, 255, 200, 200, 200, 255}},
        {"grey+alpha 8",
         encodeRaw(SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, 2, 1, {90, 10, 255, 0}),
         {90, 90, 90, 10, 255, 255, 255, 0}},
        {"rgb 8",
         encodeRaw(SPNG_COLOR_TYPE_TRUECOLOR, 8, 2, 1, {1, 2, 3, 250, 251, 252}),
         {1, 2, 3, 255, 250, 251, 252, 255}},
        {"palette + tRNS",
         encodeRaw(SPNG_COLOR_TYPE_INDEXED, 8, 2, 1, {1, 0}, {{10, 20, 30, 255}, {40, 50, 60, 255}},
                   {255, 128}),
         {40, 50, 60, 128, 10, 20, 30, 255}},
        // libspng takes 16-bit samples in host (little-endian) order.
        {"rgba 16",
         encodeRaw(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16, 2, 1,
                   {0xFF, 0xFF, 0, 0, 0x00, 0x80, 0xFF, 0xFF,  //
                    0, 0, 0, 0, 0, 0, 0, 0}),
         {255, 0, 128, 255, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kite::PngImage image;
        std::string why;
        ASSERT_TRUE(kite::decodePng(c.png.data(), c.png.size(), image, &why)) << why;
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 1);
        // The decoder leaves alpha straight: grey 90 with alpha 10 stays 90. Premultiplying
        // happens in the texture cache.
        EXPECT_EQ(image.rgba, c.rgba);
    }
}

TEST_F(PictureFiles, WriterRoundTripsWithStrideAndLeavesNoTemporaryFile) {
    // 3 x 2 pixels in rows of 16 bytes (4 bytes of padding each).
    std::vector<uint8_t> rows(32, 0xEE);
    // The pixel bytes are 0 to 11 and 100 to 111, while the padding stays 0xEE (238), so padding
    // that slipped into the picture would show.
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 12; ++i) rows[16 * y + i] = static_cast<uint8_t>(y * 100 + i);
    std::string why;
    ASSERT_TRUE(kite::writePng(file("out.png"), 3, 2, rows.data(), 16, &why)) << why;
    kite::PngImage image;
    ASSERT_TRUE(kite::readPng(file("out.png"), image, &why)) << why;
    ASSERT_EQ(image.rgba.size(), 24u);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // The picture read back has no padding: its second row starts at byte 12, where the source row
    // started at byte 16.
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 12; ++i) EXPECT_EQ(image.rgba[12 * y + i], y * 100 + i);
    // The folder may hold out.png and nothing else; a temporary file left by the writer would make
    // the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    EXPECT_FALSE(kite::writePng(file("no/such/folder.png"), 3, 2, rows.data(), 16, &why));
    EXPECT_FALSE(why.empty());
}

TEST_F(PictureFiles, CacheDecodesPremultipliedAndShares) {
    const uint8_t pixels[] = {
        200, 100, 50, 128, 255, 255, 255, 0,  //
        10,  20,  30, 255, 255, 0,   0,   64,
    };
    ASSERT_TRUE(kite::writePng(file("pic.png"), 2, 2, pixels));
    auto& cache = kite::TextureCache::instance();
    const kite::TexturePtr t = cache.get("pic.png");
    ASSERT_EQ(t->width, 2);
    ASSERT_EQ(t->height, 2);
    EXPECT_TRUE(t->premultiplied);
    EXPECT_EQ(t->format, kite::PixelFormat::RGBA8888);
    // Each colour is scaled by alpha / 255 and rounded: 200 x 128 / 255 = 100.4 gives 100, and 255
    // x 64 / 255 gives 64. Alpha 0 clears the colour, and alpha 255 leaves it as it was.
    const std::vector<uint8_t> expected = {100, 50, 25, 128, 0,  0, 0, 0,
                                           10,  20, 30, 255, 64, 0, 0, 64};
    EXPECT_EQ(t->pixels, expected);
    // Compares pointers, so the second request must return the very same texture and not an equal
    // copy.
    EXPECT_EQ(cache.get("pic.png"), t);
    EXPECT_EQ(cache.resolve("pic.png"), file("pic.png"));
    EXPECT_EQ(cache.resolve("/abs/x.png"), "/abs/x.png");
    // An absolute path is read as given.
    EXPECT_EQ(cache.get(file("pic.png"))->width, 2);
}

TEST_F(PictureFiles, BrokenPicturesGiveOneErrorAndAnEmptyTexture) {
    const std::vector<uint8_t> good =
        encodeRaw(SPNG_COLOR_TYPE_GRAYSCALE, 8, 4, 4, std::vector<uint8_t>(16, 7));
    writeBytes("garbage.png", "this is not a picture");
    // Forty bytes hold the 8-byte signature, the 25-byte header chunk and 7 bytes of the next
    // chunk. The size can thus still be read, and the failure comes after a valid start.
    writeBytes("truncated.png", std::string(good.begin(), good.begin() + 40));
    writeBytes("empty.png", "");
    for (const char* name : {"missing.png", "garbage.png", "truncated.png", "empty.png"}) {
        SCOPED_TRACE(name);
        // A recorder for each name, so the single error counted below belongs to this file.
        kite::TraceRecorder trace;
        // Several threads ask at once; the file is tried once and reported once.
        std::vector<kite::TexturePtr> got(6);
        std::vector<std::thread> threads;
        // `got` has its full size before the threads start, so the references stay valid, and each
        // thread writes a slot of its own. The joins must come before the slots are read.
        for (auto& slot : got)
            threads.emplace_back(
                [&slot, name] { slot = kite::TextureCache::instance().get(name); });
        for (auto& thread : threads) thread.join();
        for (const auto& t : got) {
            ASSERT_TRUE(t);
            // All six share one empty texture: a failure is kept in the cache just as a picture
            // is.
            EXPECT_EQ(t, got[0]);
        }
        EXPECT_TRUE(got[0]->empty());
        EXPECT_TRUE(got[0]->pixels.empty());
        // A seventh request, after the failure is known, must not add a second error line.
        kite::TextureCache::instance().get(name);
        const auto errors = trace.ofKind("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].str("text").find(name), std::string::npos) << errors[0].str("text");
    }
}

}  // namespace

// The content box: the texels that are not transparent black, one texel wider on
// every side (clamped to the picture), for the pixels' version.
TEST(ContentBox, CoversWhatIsNotTransparentBlackAndTheRingAroundIt) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<std::pair<int, int>> lit;  // texels (x, y from the top) made non-zero
        kite::ContentBox expected;
    };
    // Boxes are x, y, width, height. The lit texel (3, 2) grows by one on every side to columns 2
    // to 4 and rows 1 to 3, so {2, 1, 3, 3}. At the right edge column 7 has no neighbour beyond
    // it, so the width is 2, while rows 1 to 4 grow to 0 to 5, a height of 6.
    const Case cases[] = {
        {"one texel inside", 8, 6, {{3, 2}}, {2, 1, 3, 3}},
        {"two corners span the picture", 8, 6, {{0, 0}, {7, 5}}, {0, 0, 8, 6}},
        {"a row at the top edge", 8, 6, {{2, 0}, {5, 0}}, {1, 0, 6, 2}},
        {"a column at the right edge", 8, 6, {{7, 1}, {7, 4}}, {6, 0, 2, 6}},
        {"all transparent", 8, 6, {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kite::Texture t;
        t.width = c.w, t.height = c.h;
        t.pixels.assign(static_cast<size_t>(c.w * c.h * 4), 0);
        // Alpha stays 0 here: a texel with colour but no alpha still counts as content, since
        // premultiplied blending adds its colour to the screen. A search by alpha alone would miss
        // it.
        for (auto [x, y] : c.lit) t.pixels[static_cast<size_t>((y * c.w + x) * 4 + 2)] = 9;  // blue only
        t.version = 7;
        const kite::ContentBox box = kite::findContentBox(t);
        EXPECT_EQ(box.x, c.expected.x);
        EXPECT_EQ(box.y, c.expected.y);
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
        // The box carries the version of the pixels it was worked out from, even when it is empty,
        // so a box can be matched to the pixels it describes.
        EXPECT_EQ(box.version, 7u);
    }
    // One byte per texel, all zero: the box still spans the whole picture and is not the empty one
    // an RGBA8888 picture of zeros gets.
    kite::Texture grey;
    grey.width = grey.height = 4;
    grey.format = kite::PixelFormat::A8;
    grey.pixels.assign(16, 0);
    const kite::ContentBox whole = kite::findContentBox(grey);
    EXPECT_EQ(whole.width, 4) << "only RGBA8888 pictures are looked into";
    EXPECT_EQ(whole.height, 4);
}

TEST_F(PictureFiles, CachedPicturesKnowTheirContentBox) {
    std::vector<uint8_t> rgba(10 * 6 * 4, 0);
    // Opaque black in columns 4 to 6 and rows 2 to 3, so here alpha alone marks the content. With
    // the ring that is columns 3 to 7 and rows 1 to 4: x 3, y 1, width 5, height 4.
    for (int y = 2; y <= 3; ++y)
        for (int x = 4; x <= 6; ++x) rgba[static_cast<size_t>((y * 10 + x) * 4 + 3)] = 255;
    ASSERT_TRUE(kite::writePng(file("blob.png"), 10, 6, rgba.data()));
    const kite::TexturePtr t = kite::TextureCache::instance().get("blob.png");
    EXPECT_EQ(t->content.version, t->version);
    EXPECT_EQ(t->content.x, 3);
    EXPECT_EQ(t->content.y, 1);
    EXPECT_EQ(t->content.width, 5);
    EXPECT_EQ(t->content.height, 4);
}

// Preloading decodes on several threads what get() would decode one by one: the same
// pixels, the pictures already cached left as they are, errors in list order.
TEST_F(PictureFiles, PreloadDecodesTheSamePicturesAndReportsInListOrder) {
    std::vector<std::string> names;
    for (int i = 0; i < 9; ++i) {
        std::vector<uint8_t> rgba(5 * 3 * 4);
        // The start value moves by 13 from file to file, so no two files hold the same bytes and a
        // picture stored under the wrong name would be noticed.
        for (size_t b = 0; b < rgba.size(); ++b) rgba[b] = static_cast<uint8_t>(b * 7 + i * 13);
        names.push_back("frame" + std::to_string(i) + ".png");
        ASSERT_TRUE(kite::writePng(file(names.back().c_str()), 5, 3, rgba.data()));
    }
    auto& cache = kite::TextureCache::instance();
    std::vector<kite::TexturePtr> oneByOne;
    for (const std::string& n : names) oneByOne.push_back(cache.get(n));
    // The textures held in `oneByOne` outlast the clearing and serve as the reference; preload
    // then has to decode the files again.
    cache.clear();
    // Cached before the preload, so the pointer comparison further down shows that preload did not
    // replace it.
    const kite::TexturePtr kept = cache.get(names[4]);

    std::vector<std::string> list = names;
    // This goes in first and is pushed along by the insert at the front: the list ends up as
    // missing-a, frame0, frame1, missing-b, frame2 and so on, 12 entries with the repeated frame0.
    list.insert(list.begin() + 2, "missing-b.png");
    list.insert(list.begin(), "missing-a.png");
    list.push_back(names[0]);  // twice in the list
    kite::TraceRecorder trace;
    cache.preload(list, 4);
    const auto errors = trace.ofKind("error");
    // Decoding may finish in any order, but the two errors must follow the list, missing-a before
    // missing-b.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].str("text").find("missing-a.png"), std::string::npos);
    EXPECT_NE(errors[1].str("text").find("missing-b.png"), std::string::npos);
    EXPECT_EQ(cache.get(names[4]), kept);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const kite::TexturePtr t = cache.get(names[i]);
        EXPECT_EQ(t->pixels, oneByOne[i]->pixels);
        EXPECT_EQ(t->width, 5);
        EXPECT_TRUE(t->fromFile);
        EXPECT_EQ(t->content.version, t->version);
    }
    cache.get("missing-a.png");
    EXPECT_EQ(trace.ofKind("error").size(), 2u) << "a missing picture is not tried again";
}

// Embedded TIFF textures: every stored variant to the same known pixels, damaged
// files refused, and particle plists that embed one (or fall back to their picture).
#include <gtest/gtest.h>

#include "../skeleton/anim_fixtures.h"
#include "core/texture_cache.h"
#include "particles/particle_system.h"
#include "particles/tiff.h"

using namespace kite;

namespace {

// Size shared by the TIFF fixtures, so a decoded RGBA buffer holds 48 * 40 * 4 = 7680 bytes. Both
// sides exceed the limit of 32 that one refusal case below passes.
constexpr int kW = 48, kH = 40;

// The pictures' pixel formula (tests/fixtures/anim/tiff/make_tiffs.py).
Color4B expected(int x, int y) {
    // Each channel wraps to 8 bits: (10, 20) gives {78, 200, 120, 120}. Alpha is a multiple of 4,
    // so it reaches 0 but never 255, which is why the RGB case has to set it.
    return {static_cast<uint8_t>((x * 37 + y * 11) & 255), static_cast<uint8_t>((x * y) & 255),
            static_cast<uint8_t>(((x ^ y) * 4) & 255), static_cast<uint8_t>(((x + y) * 4) & 255)};
}

// Rounds v * a / 255 to nearest: 78 * 120 = 9360 gives 37, where plain division would give 36. The
// product is computed as int, so it can't overflow.
uint8_t times(uint8_t v, uint8_t a) { return static_cast<uint8_t>((v * a + 127) / 255); }

std::string tiffBytes(const std::string& name) { return animtest::readFixture("tiff/" + name); }

// How many pixels differ from what `want` gives for them.
int wrongPixels(const std::vector<uint8_t>& rgba, Color4B (*want)(int, int)) {
    // Reads kW * kH tightly packed pixels without a bounds check, so the buffer must be at least
    // that large.
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * kW + x) * 4;
            const Color4B w = want(x, y);
            // The || chain yields 0 or 1, so a pixel counts once however many channels differ.
            wrong += p[0] != w.r || p[1] != w.g || p[2] != w.b || p[3] != w.a;
        }
    return wrong;
}

TEST(TiffDecode, EveryStoredVariantGivesThePicture) {
    const struct {
        const char* file;
        Color4B (*want)(int, int);
        bool premultiplied;
    } cases[] = {
        {"rgba_raw.tif", expected, false},
        {"rgba_packbits.tif", expected, false},
        {"rgba_lzw.tif", expected, false},
        {"rgba_lzw_predictor.tif", expected, false},
        {"rgba_deflate.tif", expected, false},
        {"rgb_lzw.tif", [](int x, int y) { Color4B c = expected(x, y); c.a = 255; return c; }, false},
        // Big-endian grey + associated alpha in three strips, the last one shorter.
        {"grey_alpha_be_associated.tif",
         [](int x, int y) {
             // The one stored grey comes from red, already multiplied by alpha: (10, 20) must
             // decode to {37, 37, 37, 120}.
             const Color4B c = expected(x, y);
             const uint8_t g = times(c.r, c.a);
             return Color4B{g, g, g, c.a};
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = tiffBytes(c.file);
        TiffImage image;
        std::string error;
        ASSERT_TRUE(decodeTiff(bytes.data(), bytes.size(), 2048, image, error)) << error;
        EXPECT_EQ(image.width, kW);
        EXPECT_EQ(image.height, kH);
        // Must stop the test on a mismatch, because wrongPixels indexes the buffer blindly.
        ASSERT_EQ(image.rgba.size(), size_t{kW} * kH * 4);
        EXPECT_EQ(wrongPixels(image.rgba, c.want), 0);
        EXPECT_EQ(image.premultiplied, c.premultiplied);
    }
}

TEST(TiffDecode, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
    const std::string raw = tiffBytes("rgba_raw.tif");
    std::string pastEnd = raw;
    // Bytes 4 to 7 of a TIFF header hold the first directory's offset. In either byte order this
    // makes it at least 65520, far beyond 7680 bytes of pixels.
    pastEnd[4] = '\xf0', pastEnd[5] = '\xff';  // the directory offset points past the end
    const struct {
        const char* what;
        std::string bytes;
        int maxSide;
        // Matched as a substring, so the rest of the message may change freely.
        const char* reason;
    } cases[] = {
        {"not a TIFF", "GIF89a and then some", 2048, "not a TIFF"},
        {"directory past the end", pastEnd, 2048, "directory"},
        {"strips cut off", raw.substr(0, raw.size() / 2), 2048, "strip"},
        {"larger than allowed", raw, 32, "size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TiffImage image;
        std::string error;
        EXPECT_FALSE(decodeTiff(c.bytes.data(), c.bytes.size(), c.maxSide, image, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The image is new for each case, so this shows that a refusal leaves no partial pixels
        // behind.
        EXPECT_TRUE(image.rgba.empty());
    }
}

class TiffPlistTest : public animtest::RunningScene {
protected:
    TiffPlistTest() : RunningScene(clearParticleCache) {}
};

TEST_F(TiffPlistTest, AnEmbeddedTiffIsTheTexturePremultipliedOnce) {
    animtest::ErrorLines errors;
    // Must exist before the load to record what it logs.
    TraceRecorder rec;
    const auto asset = loadParticleAsset("tiff.plist");
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(errors.lines().empty());
    EXPECT_TRUE(rec.ofKind("log").empty());
    ASSERT_EQ(asset->texture->width, kW);
    ASSERT_EQ(asset->texture->height, kH);
    EXPECT_TRUE(asset->texture->premultiplied);
    // An exact match catches a wrong number of multiplications: red at (10, 20) is 78 with none,
    // 37 with one and 17 with two.
    EXPECT_EQ(wrongPixels(asset->texture->pixels,
                          [](int x, int y) {
                              const Color4B c = expected(x, y);
                              return Color4B{times(c.r, c.a), times(c.g, c.a), times(c.b, c.a), c.a};
                          }),
              0);
}

TEST_F(TiffPlistTest, AnUnreadableEmbeddedPictureFallsBackToTheNamedOneWithOneLogLine) {
    animtest::ErrorLines errors;
    TraceRecorder rec;
    const auto asset = loadParticleAsset("tiff_fallback.plist");
    ASSERT_NE(asset, nullptr);
    // Compares pointers: the asset must share the cache's texture, not hold a copy.
    EXPECT_EQ(asset->texture, TextureCache::instance().get("spark.png"));
    EXPECT_TRUE(errors.lines().empty());
    const auto logs = rec.ofKind("log");
    // Guards logs[0] below against an empty list.
    ASSERT_EQ(logs.size(), 1u);
    const std::string line = logs[0].str("text");
    EXPECT_NE(line.find("tiff_fallback.plist"), std::string::npos) << line;
    EXPECT_NE(line.find("TIFF"), std::string::npos) << line;
    EXPECT_NE(line.find("spark.png"), std::string::npos) << line;
    // Loaded once: a second create neither decodes nor logs again.
    loadParticleAsset("tiff_fallback.plist");
    // The recorder still holds the first load's line, so the total stays at one.
    EXPECT_EQ(rec.ofKind("log").size(), 1u);
}

}  // namespace

// Pictures from files give their pixels up once they are on the GPU, and read their
// files again when a new context needs them; a picture whose file went draws nothing
// and says so once. The headless surface holds no queue of drawn frames.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <filesystem>

#include "core/log.h"
#include "core/png.h"
#include "core/texture_cache.h"
#include "core/trace.h"
#include "render_fixture.h"

namespace kite::test {
namespace {

// Draws pictures and frames on the headless surface and checks what stays in memory afterwards.
// The fixture writes a small PNG into its own temporary folder and points the shared texture cache
// at it. The tests fetch the picture through the cache, draw it, drop the context and draw again,
// comparing read-back frames, upload counts and traced errors. A further test on the plain render
// fixture uses EGL fences to see whether a frame is finished when present() returns.
class PictureMemoryTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        setLogEcho(false);
        // The process id in the name keeps test processes running side by side out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("kite-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        TextureCache::instance().clear();
        TextureCache::instance().setAssetRoot(dir_.string());
        std::vector<uint8_t> rgba;
        // Green climbs by 16 a texel, from 0 to 240, so all 16 texels differ and a shifted or
        // flipped reload would change the frame.
        for (int i = 0; i < 4 * 4; ++i) rgba.insert(rgba.end(), {200, uint8_t(i * 16), 40, 255});
        ASSERT_TRUE(writePng((dir_ / "tile.png").string(), 4, 4, rgba.data()));
    }
    void TearDown() override {
        TextureCache::instance().clear();
        TextureCache::instance().setAssetRoot("");
        std::filesystem::remove_all(dir_);
        setLogEcho(true);
        RenderTest::TearDown();
    }
    std::vector<uint8_t> frameWith(const Texture& t) {
        renderer->beginFrame(kW, kH);
        renderer->clear({0, 0, 0, 1});
        renderer->drawQuads(&t, kBlendPremultiplied, rect(4, 4, 32, 32, {255, 255, 255, 255}));
        renderer->endFrame();
        return surface->readPixels();
    }
    std::filesystem::path dir_;
};

TEST_F(PictureMemoryTest, PixelsGoAfterTheUploadAndComeBackFromTheFileForANewContext) {
    const TexturePtr tile = TextureCache::instance().get("tile.png");
    ASSERT_TRUE(tile->fromFile);
    EXPECT_EQ(tile->pixels.size(), 64u);
    const std::vector<uint8_t> first = frameWith(*tile);
    EXPECT_TRUE(tile->pixels.empty()) << "the GPU holds the picture";
    EXPECT_EQ(tile->width, 4) << "the size stays for layout and hit tests";
    EXPECT_EQ(frameWith(*tile), first);

    // The renderer hears of the loss before the surface swaps its context, and of the new one only
    // once it exists.
    renderer->contextLost();
    surface->recreateContext();
    renderer->contextRecreated();
    // Zeroing the counters here leaves out the first upload, so the 1 expected below is the reload
    // alone.
    renderer->resetStats();
    EXPECT_EQ(frameWith(*tile), first);
    EXPECT_EQ(renderer->stats().uploads, 1);
    EXPECT_TRUE(tile->pixels.empty());
}

TEST_F(PictureMemoryTest, APictureWhoseFileWentDrawsNothingAndIsReportedOnce) {
    const TexturePtr tile = TextureCache::instance().get("tile.png");
    // This draw uploads the picture and empties its pixels, which leaves the file as the only
    // source for the next context.
    frameWith(*tile);
    std::filesystem::remove(dir_ / "tile.png");
    renderer->contextLost();
    surface->recreateContext();
    renderer->contextRecreated();
    TraceRecorder trace;
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> frame = frameWith(*tile);
        // Pixel (20, 20) lies inside the quad, which spans 4 to 36 both ways, so black there is
        // the clear colour showing through.
        EXPECT_EQ(at(frame, kW, kH, 20, 20), (Color4B{0, 0, 0, 255})) << "frame " << i;
    }
    const auto errors = trace.ofKind("error");
    ASSERT_EQ(errors.size(), 1u) << "one line, not one a frame";
    EXPECT_NE(errors[0].str("text").find("cannot load picture \"tile.png\""), std::string::npos);
}

}  // namespace
}  // namespace kite::test

namespace kite::test {
namespace {

// A frame presented on the headless surface is drawn when present() returns: the
// driver holds no queue of frames (each would keep its own copy of the work).
TEST_F(RenderTest, PresentReturnsWithTheFrameDrawn) {
    auto createSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
    auto syncStatus = reinterpret_cast<PFNEGLGETSYNCATTRIBKHRPROC>(eglGetProcAddress("eglGetSyncAttribKHR"));
    auto destroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
    if (!createSync || !syncStatus || !destroySync) GTEST_SKIP() << "no EGL fence syncs";
    const EGLDisplay display = eglGetCurrentDisplay();
    for (int frame = 0; frame < 3; ++frame) {
        renderer->beginFrame(kW, kH);
        renderer->clear({0, 0, 0, 1});
        for (int i = 0; i < 50; ++i) fill(nullptr, kBlendPremultiplied, 0, 0, kW, kH, {20, 40, 60, 100});
        renderer->endFrame();
        // The fence follows the frame's commands and signals once they have completed. Nothing
        // here waits on it, and the status query does not block, so a signalled state has to come
        // from present().
        const EGLSyncKHR fence = createSync(display, EGL_SYNC_FENCE_KHR, nullptr);
        ASSERT_NE(fence, EGL_NO_SYNC_KHR);
        surface->present();
        EGLint status = 0;
        ASSERT_TRUE(syncStatus(display, fence, EGL_SYNC_STATUS_KHR, &status));
        EXPECT_EQ(status, EGL_SIGNALED_KHR) << "frame " << frame;
        destroySync(display, fence);
    }
}

}  // namespace
}  // namespace kite::test

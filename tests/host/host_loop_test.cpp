// The phone's GL context may be gone by the time the host creates the surface again:
// what the player painted into a render target must come back all the same.
#include <gtest/gtest.h>

#include "core/director.h"
#include "core/ref.h"
#include "platform/headless_surface.h"
#include "platform/host_loop.h"
#include "render/render_texture.h"

TEST(HostLoop, APaintedTargetSurvivesPauseAndANewContext) {
    kite::HeadlessSurface surface(1024, 768);
    hostSurfaceCreated(1024, 768);  // first call: renderer on the current context, launch
    ASSERT_TRUE(hostGameStarted());
    hostFrame(1.0f / 60);

    kite::RefPtr<kite::RenderTexture> page(kite::RenderTexture::create(8, 8));
    page->beginWithClear(0, 1, 0, 1);
    page->end();
    ASSERT_EQ(page->readPixels()[1], 255);  // green before anything happens

    hostPause();               // on the GL thread, context still current
    surface.recreateContext();  // the old context and its textures are gone
    hostSurfaceCreated(1024, 768);
    hostResume();
    hostFrame(1.0f / 60);

    const std::vector<uint8_t> texels = page->readPixels();
    ASSERT_EQ(texels.size(), 8u * 8 * 4);
    for (size_t i = 0; i < texels.size(); i += 4) {
        ASSERT_EQ(texels[i + 0], 0) << "texel " << i / 4;
        ASSERT_EQ(texels[i + 1], 255) << "texel " << i / 4;
        ASSERT_EQ(texels[i + 3], 255) << "texel " << i / 4;
    }
}

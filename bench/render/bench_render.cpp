// bench_render - this renderer against SDL2's own 2D renderer (OpenGL ES 2 back end)
// on one SDL window under the offscreen video driver: 2,000 alpha-blended 64 x 64
// textured quads from 4 textures per frame, each frame finished on the GPU (glFinish).
// Two orders: "interleaved" (texture i % 4, no two neighbours share a texture) and
// "grouped" (500 quads per texture in a row). Prints frames per second of each and
// the ratio (ours / SDL's) per order.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"
#include "render/renderer.h"

namespace {

using namespace kite;

constexpr int kQuads = 2000, kTextures = 4, kSide = 64;

struct Placement {
    float x, y;
    int texture;
};

// Fixed pseudo-random spots over the 1024 x 768 design area.
std::vector<Placement> placements(bool grouped) {
    std::vector<Placement> out;
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < kQuads; ++i) {
        const float x = float(next() % (1024 - kSide)), y = float(next() % (768 - kSide));
        out.push_back({x, y, grouped ? i / (kQuads / kTextures) : i % kTextures});
    }
    return out;
}

// A soft disc in one of four colours, premultiplied.
std::vector<uint8_t> discPixels(int which) {
    static const uint8_t colours[kTextures][3] = {{230, 60, 60}, {60, 200, 90}, {70, 90, 230},
                                                  {240, 200, 40}};
    std::vector<uint8_t> px(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = (x + 0.5f - kSide / 2.0f) / (kSide / 2.0f);
            const float dy = (y + 0.5f - kSide / 2.0f) / (kSide / 2.0f);
            const float d = dx * dx + dy * dy;
            const float a = d >= 1 ? 0.0f : 0.9f * (1 - d);
            uint8_t* p = &px[(y * kSide + x) * 4];
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(colours[which][c] * a);
            p[3] = uint8_t(255 * a);
        }
    return px;
}

struct Rig {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> ours;
    std::vector<TexturePtr> ourTextures;
    SDL_Renderer* sdl = nullptr;
    std::vector<SDL_Texture*> sdlTextures;
    std::vector<Vertex> scratch;
};

Rig* gRig = nullptr;

void setUp(Rig& rig) {
    WindowOptions options;
    options.videoDriver = "offscreen";
    options.vsync = false;
    rig.window = std::make_unique<Window>(options);
    rig.ours = std::make_unique<Renderer>();
    for (int t = 0; t < kTextures; ++t) {
        auto tex = std::make_shared<Texture>();
        tex->width = tex->height = kSide;
        tex->pixels = discPixels(t);
        rig.ourTextures.push_back(tex);
    }
    // SDL's renderer makes its own context on the same window and switches to it itself.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    rig.sdl = SDL_CreateRenderer(rig.window->sdlWindow(), -1, SDL_RENDERER_ACCELERATED);
    if (!rig.sdl) {
        std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(rig.sdl, &info);
    std::printf("SDL renderer back end: %s\n", info.name);
    const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    for (int t = 0; t < kTextures; ++t) {
        SDL_Texture* tex = SDL_CreateTexture(rig.sdl, SDL_PIXELFORMAT_ABGR8888,
                                             SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        SDL_UpdateTexture(tex, nullptr, discPixels(t).data(), kSide * 4);
        SDL_SetTextureBlendMode(tex, premultiplied);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        rig.sdlTextures.push_back(tex);
    }
}

void ourFrame(Rig& rig, const std::vector<Placement>& spots) {
    rig.window->makeCurrent();
    rig.ours->beginFrame(rig.window->width(), rig.window->height());
    rig.ours->clear({0.1f, 0.1f, 0.15f, 1});
    const Color4B white{255, 255, 255, 255};
    for (const Placement& p : spots) {
        const Vertex quad[4] = {{p.x, p.y, 0, 1, white}, {p.x + kSide, p.y, 1, 1, white},
                                {p.x, p.y + kSide, 0, 0, white},
                                {p.x + kSide, p.y + kSide, 1, 0, white}};
        rig.ours->drawQuads(rig.ourTextures[p.texture].get(), kBlendPremultiplied, quad);
    }
    rig.ours->endFrame();
    rig.window->present();
    glFinish();
}

void sdlFrame(Rig& rig, const std::vector<Placement>& spots) {
    SDL_SetRenderDrawColor(rig.sdl, 25, 25, 38, 255);
    SDL_RenderClear(rig.sdl);
    for (const Placement& p : spots) {
        // SDL's y runs down; the same spot from the top.
        const SDL_FRect dst{p.x, 768 - p.y - kSide, float(kSide), float(kSide)};
        SDL_RenderCopyF(rig.sdl, rig.sdlTextures[p.texture], nullptr, &dst);
    }
    SDL_RenderPresent(rig.sdl);
    glFinish();  // SDL's context is current after its present
}

// One iteration = one frame of each renderer, timed apart, so that both see the same
// load on a shared machine.
void BM_SideBySide(benchmark::State& state) {
    Rig& rig = *gRig;
    if (!rig.sdl) {
        state.SkipWithError("no SDL opengles2 renderer");
        return;
    }
    const auto spots = placements(state.range(0) != 0);
    ourFrame(rig, spots);  // warm caches and uploads
    sdlFrame(rig, spots);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, sdl{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ourFrame(rig, spots);
        const auto t1 = Clock::now();
        sdlFrame(rig, spots);
        ours += t1 - t0;
        sdl += Clock::now() - t1;
    }
    const double frames = double(state.iterations());
    const double oursFps = frames / std::chrono::duration<double>(ours).count();
    const double sdlFps = frames / std::chrono::duration<double>(sdl).count();
    state.counters["ours_fps"] = oursFps;
    state.counters["sdl_fps"] = sdlFps;
    state.counters["ratio"] = oursFps / sdlFps;
    state.counters["our_draws"] = rig.ours->stats().drawCalls;
}

// Arg 0: interleaved textures; 1: grouped. Three repetitions each, shown with medians.
BENCHMARK(BM_SideBySide)->Name("quads2000")->ArgName("grouped")->Arg(0)->Arg(1)
    ->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);

// Prints as usual and keeps the medians of each benchmark's counters.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, std::map<std::string, double>> medians;  // args -> counter -> value
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                for (const auto& [name, counter] : run.counters)
                    medians[run.run_name.args][name] = counter.value;
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Rig rig;
    try {
        setUp(rig);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_render: %s\n", e.what());
        return 1;
    }
    gRig = &rig;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto& [args, c] : reporter.medians)
        std::printf("%-11s  ours %6.1f fps   SDL opengles2 %6.1f fps   ratio %.2f (medians)\n",
                    args == "grouped:1" ? "grouped" : "interleaved", c["ours_fps"], c["sdl_fps"],
                    c["ratio"]);
    for (SDL_Texture* t : rig.sdlTextures) SDL_DestroyTexture(t);
    if (rig.sdl) SDL_DestroyRenderer(rig.sdl);
    rig.window->makeCurrent();
    rig.ourTextures.clear();
    rig.ours.reset();
    benchmark::Shutdown();
    return 0;
}

// bench_anim - cost of one frame of animation work: 10 skeletons of 30 bones each
// advanced on track 0, plus an emitter holding 500 live particles. The goal is
// under 200 microseconds per frame on one core; the figure is printed as
// "us_per_frame". A second benchmark measures building the draw quads; a third a
// frame of 10 skeletons that each carry a weighted, deformed mesh over the chain.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "particles/particle_emitter.h"
#include "skeleton/rig.h"

using namespace kite;

namespace {

// Simulated time for one step, in seconds. Rigs and emitter both advance by this fixed amount
// however long an iteration really takes, so the work per iteration does not depend on the speed
// of the machine.
constexpr float kFrame = 1 / 60.0f;
// Each call of BM_AnimationFrame that reaches its end overwrites this. The library may call the
// function several times while it settles on an iteration count, so main prints the last call's
// figure, or 0 when a filter leaves the benchmark out.
double g_usPerFrame = 0;     // last measured figure, printed at exit
double g_liveParticles = 0;
constexpr int kSkeletons = 10;
constexpr int kBones = 30;

// A skeleton from atlas text (one 256 x 256 page) and JSON; nullptr, said on
// standard error, when either does not parse.
std::shared_ptr<const SkeletonAsset> parsed(const std::string& atlasText, const std::string& json) {
    auto asset = std::make_shared<SkeletonAsset>();
    std::string error;
    // The atlas has to be parsed first, because the JSON step takes the filled atlas as input. The
    // || also skips the JSON when the atlas fails, so `error` still holds the atlas message.
    if (!parseAtlas(atlasText, asset->atlas, error) ||
        !parseSkeletonJson(json, asset->atlas, {{256, 256}}, 1, asset->data, error)) {
        std::fprintf(stderr, "bench skeleton did not parse: %s\n", error.c_str());
        return nullptr;
    }
    return asset;
}

// A 30-bone chain with a picture per bone and a 2 s clip that keys every bone's
// rotation, translation and scale on bezier curves.
std::shared_ptr<const SkeletonAsset> makeSkeleton() {
    std::string atlasText = "page.png\nsize: 256,256\n";
    std::string bones, slots, skin, channels;
    for (int i = 0; i < kBones; ++i) {
        const std::string n = "b" + std::to_string(i);
        // Pictures sit in a grid of 32-pixel cells, eight to a row, and 30 x 30 leaves a gap
        // between neighbours. Bone 29 lands at column 5, row 3, so at (160, 96), well inside the
        // 256 x 256 page.
        atlasText += n + "\n  xy: " + std::to_string(i % 8 * 32) + ", " + std::to_string(i / 8 * 32) +
                     "\n  size: 30, 30\n";
        // Bone 0 is the root and gets no parent field; each later bone names the one before it,
        // which makes a single chain 30 deep.
        bones += std::string(i ? "," : "") + R"({"name":")" + n + "\"" +
                 (i ? R"(,"parent":"b)" + std::to_string(i - 1) + "\"" : "") +
                 R"(,"length":20,"x":20,"rotation":3})";
        slots += std::string(i ? "," : "") + R"({"name":")" + n + R"(","bone":")" + n + R"(","attachment":")" + n + "\"}";
        skin += std::string(i ? "," : "") + "\"" + n + R"(":{")" + n + R"(":{"width":30,"height":30}})";
        // These curve fields go on the first two rotate keys and the first translate key below;
        // the scale keys carry none. Each channel ends on the values it starts with, so the looped
        // clip does not jump at 2 s.
        const char* ease = R"("curve":0.25,"c2":0.1,"c3":0.75,"c4":0.9)";
        channels += std::string(i ? "," : "") + "\"" + n + R"(":{)" +
                    R"("rotate":[{"angle":0,)" + ease + R"(},{"time":1,"angle":15,)" + ease + R"(},{"time":2,"angle":0}],)" +
                    R"("translate":[{"x":0,"y":0,)" + ease + R"(},{"time":1,"x":2,"y":3},{"time":2,"x":0,"y":0}],)" +
                    R"("scale":[{"x":1,"y":1},{"time":1,"x":1.1,"y":0.9},{"time":2,"x":1,"y":1}]})";
    }
    const std::string json = R"({"bones":[)" + bones + R"(],"slots":[)" + slots +
                             R"(],"skins":[{"name":"default","attachments":{)" + skin +
                             R"(}}],"animations":{"idle":{"bones":{)" + channels + "}}}}";
    return parsed(atlasText, json);
}

constexpr int kMeshVertices = kBones * 4;

// The 30-bone chain with one mesh over it instead of pictures: four vertices per
// bone, each on that bone (0.7) and the next (0.3), and a deform key moving them.
std::shared_ptr<const SkeletonAsset> makeMeshSkeleton() {
    const std::string atlasText = "page.png\nsize: 256,256\nskin\n  xy: 0, 0\n  size: 256, 256\n";
    std::string bones, verts, uvs, tris, deform, channels;
    for (int i = 0; i < kBones; ++i) {
        const std::string n = "b" + std::to_string(i);
        bones += std::string(i ? "," : "") + R"({"name":")" + n + "\"" +
                 (i ? R"(,"parent":"b)" + std::to_string(i - 1) + "\"" : "") + R"(,"length":20,"x":20,"rotation":3})";
        // The last bone has no successor, so it is named twice. Every vertex thus keeps two
        // influences whose weights add up to 1.
        const int next = i + 1 < kBones ? i + 1 : i;
        for (int k = 0; k < 4; ++k) {
            const float x = k < 2 ? 0.0f : 20.0f, y = k % 2 ? 5.0f : -5.0f;
            char v[96];
            // A vertex is written as its influence count, then bone, x, y and weight for each
            // influence. The next bone starts 20 along this one, hence x - 20 for the same point
            // there (its 3 degree turn is ignored). Bone 0 with k = 2 gives
            // "2,0,20,-5,0.7,1,0,-5,0.3".
            std::snprintf(v, sizeof v, "%s2,%d,%g,%g,0.7,%d,%g,%g,0.3", verts.empty() ? "" : ",", i, x, y, next, x - 20, y);
            verts += v;
            std::snprintf(v, sizeof v, "%s%d,%g", uvs.empty() ? "" : ",", k < 2 ? 0 : 1, (i + k % 2) / 31.0);
            uvs += v;
            // Four numbers per vertex, an x, y offset for each of its two influences, so the key
            // holds 480 numbers for 120 vertices. Changing the influence count means changing this
            // too.
            deform += std::string(deform.empty() ? "" : ",") + "1,2,1,2";
        }
        const int b = i * 4;
        // Two triangles join this bone's far edge to the next bone's near edge, whose vertices are
        // b + 4 and b + 5. For bone 0 they are 2,3,4 and 3,5,4. The last bone has no such
        // vertices, so it is skipped.
        if (i + 1 < kBones)
            tris += std::string(tris.empty() ? "" : ",") + std::to_string(b + 2) + "," + std::to_string(b + 3) + "," +
                    std::to_string(b + 4) + "," + std::to_string(b + 3) + "," + std::to_string(b + 5) + "," +
                    std::to_string(b + 4);
        tris += std::string(tris.empty() ? "" : ",") + std::to_string(b) + "," + std::to_string(b + 1) + "," +
                std::to_string(b + 2) + "," + std::to_string(b + 1) + "," + std::to_string(b + 3) + "," +
                std::to_string(b + 2);
        channels += std::string(i ? "," : "") + "\"" + n +
                    R"(":{"rotate":[{"angle":0,"curve":0.25,"c2":0.1,"c3":0.75,"c4":0.9},{"time":1,"angle":15},{"time":2,"angle":0}]})";
    }
    // The deform keys nest by skin, slot and attachment name. The keys at 0 s and 2 s have no
    // vertices, so the offsets appear only in the key at 1 s.
    const std::string json =
        R"({"bones":[)" + bones + R"(],"slots":[{"name":"skin","bone":"b0","attachment":"skin"}],)" +
        R"("skins":[{"name":"default","attachments":{"skin":{"skin":{"type":"mesh","uvs":[)" + uvs +
        R"(],"triangles":[)" + tris + R"(],"vertices":[)" + verts + R"(]}}}}],)" +
        R"("animations":{"idle":{"bones":{)" + channels + R"(},"deform":{"default":{"skin":{"skin":[{"time":0},)" +
        R"({"time":1,"vertices":[)" + deform + R"(]},{"time":2}]}}}}}})";
    return parsed(atlasText, json);
}

EmitterDef makeEmitter() {
    EmitterDef d;
    d.maxParticles = 500;
    // At 1000 a second and lives of about one second the emitter asks for more than 500 particles,
    // so the cap sets the live count, not the rate.
    d.emissionRate = 1000;
    d.life = {1.0f, 0.2f};
    d.sourceSpread = {20, 5};
    d.angle = {90, 30};
    d.speed = {150, 40};
    d.gravity = {0, -200};
    d.radialAccel = {10, 5};
    d.tangentialAccel = {5, 5};
    d.startSize = {16, 4};
    d.endSize = {4, 2};
    d.startRotation = {0, 90};
    d.endRotation = {180, 90};
    for (int c = 0; c < 4; ++c) d.startColor[c] = {0.8f, 0.2f}, d.endColor[c] = {0.2f, 0.1f};
    return d;
}

// Members are initialised in declaration order, so `def` must stay above `emitter`, which is built
// from it. The fixed seed gives every Frame the same random sequence, which keeps runs comparable.
struct Frame {
    std::shared_ptr<const SkeletonAsset> asset = makeSkeleton();
    std::vector<SkeletonRig> rigs;
    EmitterDef def = makeEmitter();
    ParticleEmitter emitter{def};
    Random rng{2024};

    Frame() {
        for (int i = 0; i < kSkeletons; ++i) {
            rigs.emplace_back(asset, "bench.json");
            rigs.back().setAnimation(0, "idle", true);
            rigs.back().advance(0.1f * static_cast<float>(i));  // out of step with each other
        }
        while (emitter.count() < 500) emitter.update(kFrame, {}, rng);  // fill up
    }
    void step() {
        for (SkeletonRig& r : rigs) r.advance(kFrame);
        emitter.update(kFrame, {}, rng);
    }
};

void BM_AnimationFrame(benchmark::State& state) {
    Frame f;
    if (!f.asset) {
        state.SkipWithError("skeleton did not parse");
        return;
    }
    size_t live = 0;
    // A separate clock runs around the loop because main prints its own summary after the library
    // has finished. Building the Frame stays outside the measured time.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        f.step();
        live += f.emitter.count();
        // Using a result of the last rig keeps the compiler from dropping the work as unused.
        benchmark::DoNotOptimize(f.rigs.back().pose()->bones().back().world);
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    const double iterations = static_cast<double>(state.iterations());
    g_usPerFrame = spent.count() / iterations;
    g_liveParticles = static_cast<double>(live) / iterations;
    state.counters["live_particles"] = g_liveParticles;
    state.SetLabel("10 skeletons x 30 bones + 500 particles");
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

void BM_ParticleQuads(benchmark::State& state) {
    Frame f;
    std::vector<Vertex> out;
    for (auto _ : state) {
        // appendQuads adds to the vector, so it is emptied each time; clear() keeps the capacity,
        // and later iterations can reuse the storage. The emitter is not updated here, so each
        // iteration draws the same particles.
        out.clear();
        f.emitter.appendQuads(Affine::translation(512, 384), {}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("quads for 500 particles");
}
BENCHMARK(BM_ParticleQuads)->Unit(benchmark::kMicrosecond);

double g_usPerMeshFrame = 0;

void BM_MeshFrame(benchmark::State& state) {
    const std::shared_ptr<const SkeletonAsset> asset = makeMeshSkeleton();
    if (!asset) {
        state.SkipWithError("mesh skeleton did not parse");
        return;
    }
    std::vector<SkeletonRig> rigs;
    for (int i = 0; i < kSkeletons; ++i) {
        rigs.emplace_back(asset, "mesh.json");
        rigs.back().setAnimation(0, "idle", true);
        rigs.back().advance(0.1f * static_cast<float>(i));
    }
    // The skin defines a single attachment, so picture 0 is the mesh, and slot 0 below is the one
    // slot. The reference points into the asset, which the local shared_ptr keeps alive.
    const SkinPicture& mesh = asset->data.pictures[0];
    std::vector<Vec2> points;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (SkeletonRig& r : rigs) {
            r.advance(kFrame);
            r.pose()->meshPoints(0, mesh, Affine::translation(512, 384), points);
        }
        benchmark::DoNotOptimize(points.data());
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    g_usPerMeshFrame = spent.count() / static_cast<double>(state.iterations());
    state.SetLabel("10 skeletons x 30 bones, a 120-vertex weighted mesh each, deformed");
}
BENCHMARK(BM_MeshFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The globals are filled while the benchmarks run, so both lines must come after the run. The
    // goal is only text: the program returns 0 even when the figure is above it.
    std::printf("animation frame (10 skeletons x 30 bones, %.0f live particles): %.1f us per frame "
                "(goal: under 200 us)\n", g_liveParticles, g_usPerFrame);
    std::printf("mesh frame (10 skeletons x 30 bones, %d weighted vertices each, deformed): %.1f us per frame\n",
                kMeshVertices, g_usPerMeshFrame);
    return 0;
}

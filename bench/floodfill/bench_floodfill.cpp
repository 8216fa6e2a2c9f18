// bench_floodfill - SpriteFloodFill::fillFromPoint against OpenCV's cv::floodFill
// (4-connected, no mask, exact colour) on the same 1024 x 768 picture from the same
// seed. The picture's left half is one large region with 400 black holes (discs and
// squares); its right half is a maze of 2-texel corridors and 1-texel walls, joined
// to the large region through gaps in its left wall, so one fill covers both. Each
// iteration fills the region with one of two colours in turn, so every fill covers
// the same texels and no picture has to be restored between fills. Ours works on the
// RGBA8888 texture; OpenCV on the same colours as an 8-bit, 3-channel image (its
// fill takes 1 or 3 channels; ours ignores alpha). Prints the median time of each
// and the ratio OpenCV / ours (at least 1.0: ours is not slower).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "utils/MutableTexture.h"
#include "utils/SpriteFloodFill.h"
#include "core/ref.h"
#include "core/sprite.h"

namespace {

constexpr int kW = 1024, kH = 768;
constexpr int kSeedX = 100, kSeedY = 100;  // texel, row 0 at the top
const kite::Color4B kPaper{250, 244, 228, 255};
const kite::Color4B kFills[2] = {{230, 80, 70, 255}, {70, 150, 230, 255}};

struct Lcg {
    uint32_t state;
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
    int below(int n) { return static_cast<int>((next() >> 8) % static_cast<uint32_t>(n)); }
};

// 1 = black outline, 0 = paper; row 0 at the top.
std::vector<uint8_t> drawPicture() {
    std::vector<uint8_t> ink(kW * kH, 0);
    auto set = [&](int x, int y) {
        if (x >= 0 && x < kW && y >= 0 && y < kH) ink[y * kW + x] = 1;
    };
    Lcg rng{20261223};
    // Holes in the large region (left half), clear of the seed.
    for (int i = 0; i < 400; ++i) {
        const int cx = rng.below(kW / 2 - 40) + 10, cy = rng.below(kH - 20) + 10;
        const int r = rng.below(10) + 3;
        if (std::abs(cx - kSeedX) < 20 && std::abs(cy - kSeedY) < 20) continue;
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (i % 2 || x * x + y * y <= r * r) set(cx + x, cy + y);
    }
    // The maze (right half): cells of 3 texels, 2 of corridor and 1 of wall.
    const int left = kW / 2, cellsX = (kW - left - 1) / 3, cellsY = (kH - 1) / 3;
    for (int y = 0; y < kH; ++y)
        for (int x = left; x < kW; ++x)
            if ((x - left) % 3 == 0 || y % 3 == 0) set(x, y);
    std::vector<uint8_t> seen(cellsX * cellsY, 0);
    std::vector<int> stack = {0};
    seen[0] = 1;
    auto open = [&](int cell, int dx, int dy) {  // knock down the wall towards a neighbour
        const int x = left + (cell % cellsX) * 3, y = (cell / cellsX) * 3;
        for (int k = 1; k <= 2; ++k)
            ink[(dy ? y + (dy > 0 ? 3 : 0) : y + k) * kW + (dx ? x + (dx > 0 ? 3 : 0) : x + k)] = 0;
    };
    while (!stack.empty()) {
        const int cell = stack.back(), cx = cell % cellsX, cy = cell / cellsX;
        int options[4], n = 0;
        const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + dirs[d][0], ny = cy + dirs[d][1];
            if (nx >= 0 && nx < cellsX && ny >= 0 && ny < cellsY && !seen[ny * cellsX + nx])
                options[n++] = d;
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int d = options[rng.below(n)];
        open(cell, dirs[d][0], dirs[d][1]);
        const int next = (cy + dirs[d][1]) * cellsX + cx + dirs[d][0];
        seen[next] = 1;
        stack.push_back(next);
    }
    // Gaps in the maze's left wall join it to the large region.
    for (int cy = 0; cy < cellsY; cy += 16) open(cy * cellsX, -1, 0);
    return ink;
}

struct Rig {
    std::shared_ptr<MutableTexture> texture;
    kite::RefPtr<SpriteFloodFill> fill;
    cv::Mat image;
    long filled = 0;
};
Rig* gRig = nullptr;

void setUp(Rig& rig) {
    const std::vector<uint8_t> ink = drawPicture();
    std::vector<uint8_t> rgba(kW * kH * 4);
    rig.image.create(kH, kW, CV_8UC3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const kite::Color4B c = ink[y * kW + x] ? kite::Color4B{0, 0, 0, 255} : kPaper;
            uint8_t* p = &rgba[(y * kW + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            rig.image.at<cv::Vec3b>(y, x) = {c.r, c.g, c.b};
        }
    rig.texture = MutableTexture::create(rgba.data(), kite::PixelFormat::RGBA8888, kW, kH,
                                         {float(kW), float(kH)});
    kite::RefPtr<kite::Sprite> source = kite::Sprite::createWithTexture(rig.texture);
    rig.fill = SpriteFloodFill::spriteWithImage(source.get());
    rig.fill->setPosition(kW / 2.0f, kH / 2.0f);  // the world point of texel (x, y) is (x, h - y)
}

kite::Vec2 seedPoint() { return {kSeedX + 0.5f, kH - kSeedY - 0.5f}; }

// Both fills once, compared texel by texel.
bool sameResult(Rig& rig) {
    rig.fill->fillFromPoint(seedPoint(), kFills[0]);
    const kite::Color4B c = kFills[0];
    cv::floodFill(rig.image, cv::Point(kSeedX, kSeedY), cv::Scalar(c.r, c.g, c.b), nullptr,
                  cv::Scalar(), cv::Scalar(), 4);
    long differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const kite::Color4B ours = rig.texture->pixelAt({float(x), float(y)});
            const cv::Vec3b theirs = rig.image.at<cv::Vec3b>(y, x);
            if (ours == c) ++rig.filled;
            if (ours.r != theirs[0] || ours.g != theirs[1] || ours.b != theirs[2]) ++differ;
        }
    return differ == 0;
}

void BM_Ours(benchmark::State& state) {
    int turn = 1;
    for (auto _ : state) {
        gRig->fill->fillFromPoint(seedPoint(), kFills[turn]);
        turn ^= 1;
    }
    // Leave the picture in the first colour for the next benchmark's seed.
    if (turn == 0) gRig->fill->fillFromPoint(seedPoint(), kFills[0]);
}

void BM_OpenCV(benchmark::State& state) {
    int turn = 1;
    for (auto _ : state) {
        const kite::Color4B c = kFills[turn];
        cv::floodFill(gRig->image, cv::Point(kSeedX, kSeedY), cv::Scalar(c.r, c.g, c.b), nullptr,
                      cv::Scalar(), cv::Scalar(), 4);
        turn ^= 1;
    }
    if (turn == 0) {
        const kite::Color4B c = kFills[0];
        cv::floodFill(gRig->image, cv::Point(kSeedX, kSeedY), cv::Scalar(c.r, c.g, c.b), nullptr,
                      cv::Scalar(), cv::Scalar(), 4);
    }
}

BENCHMARK(BM_Ours)->Name("fill/ours")->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_OpenCV)->Name("fill/opencv")->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

// Prints as usual and keeps each benchmark's median time per iteration.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;  // name -> ms
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] =
                    run.GetAdjustedRealTime();  // in the benchmark's unit (ms)
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    cv::setNumThreads(1);
    Rig rig;
    setUp(rig);
    gRig = &rig;
    if (!sameResult(rig)) {
        std::fprintf(stderr, "bench_floodfill: the two fills differ\n");
        return 1;
    }
    std::printf("picture %d x %d, seed (%d, %d): %ld texels filled by both\n", kW, kH, kSeedX,
                kSeedY, rig.filled);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.medians["fill/ours"], theirs = reporter.medians["fill/opencv"];
    if (ours > 0 && theirs > 0)
        std::printf("flood fill  ours %.3f ms   cv::floodFill %.3f ms   ratio %.2f (OpenCV / ours, medians)\n",
                    ours, theirs, theirs / ours);
    rig.fill.reset();
    kite::drainReleasePool();
    benchmark::Shutdown();
    return 0;
}

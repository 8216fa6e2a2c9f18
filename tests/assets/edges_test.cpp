// edges_test.cpp - no generated picture is cut at its canvas edge or framed by an
// outline along it, and the menu sky has no step.
//
// Reads every PNG the generator wrote into the asset folder (pictures, particle
// textures, atlas pages) and looks at its outermost rows and columns: a drawing
// that runs into the edge of its canvas shows a flat cut wherever it is drawn. Only
// pictures meant to fill their frame (backgrounds) may reach an edge, and only the
// edges listed for them here, independently of the generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/png.h"

namespace {

namespace fs = std::filesystem;

// Resampling leaves a few units of alpha beside a shape drawn close to an edge; a
// shape that reaches the edge leaves far more (a cut outline is near 255).
constexpr int kFaint = 8;

enum Side : unsigned { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8, kAll = 15 };

// Pictures that fill their frame, and the edges they reach.
const std::map<std::string, unsigned> kFullFrame = {
    {"sky.png", kAll},
    {"bg.png", kBottom | kLeft | kRight},  // the hills over the sky, open at the top
    {"Default.png", kAll},
    {"bath_i-pad.png", kAll},
    {"tindlewicki-pad.png", kAll},
    {"Dressup_ipad-size.png", kAll},
    {"Food_View_ipad-size.png", kAll},
    {"garden_i-pad.png", kAll},
    {"Toy_View_i-pad.png", kAll},
    {"Paint_Ipad_Bg.png", kAll},
    {"Sleeping_Bg_Extra_black.png", kAll},
    {"Sleeping_Ipad_BG2.png", kAll},
    {"bathdummy.png", kAll},  // the shower probe's marker: a small filled square
};

struct Picture {
    std::string name;
    kite::PngImage image;
};

std::vector<Picture> generatedPictures() {
    std::vector<Picture> out;
    for (const auto& entry : fs::directory_iterator(TW_ASSET_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        Picture p{entry.path().filename().string(), {}};
        if (kite::readPng(entry.path().string(), p.image)) out.push_back(std::move(p));
        else ADD_FAILURE() << p.name << ": does not decode";
    }
    std::sort(out.begin(), out.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
    return out;
}

const std::vector<Picture>& pictures() {
    static const std::vector<Picture> all = generatedPictures();
    return all;
}

// How many pixels of one edge are more than faint.
int visibleOnEdge(const kite::PngImage& im, Side side) {
    const bool row = side == kTop || side == kBottom;
    const int n = row ? im.width : im.height;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const int x = row ? i : (side == kLeft ? 0 : im.width - 1);
        const int y = row ? (side == kTop ? 0 : im.height - 1) : i;
        count += im.rgba[(size_t(y) * im.width + x) * 4 + 3] > kFaint;
    }
    return count;
}

const std::pair<Side, const char*> kSides[] = {
    {kTop, "top"}, {kBottom, "bottom"}, {kLeft, "left"}, {kRight, "right"}};

TEST(Edges, NoPictureIsCutAtAnEdgeItIsNotMeantToFill) {
    ASSERT_GT(pictures().size(), 300u) << "the asset folder " << TW_ASSET_DIR << " looks incomplete";
    std::vector<std::string> cut;
    for (const Picture& p : pictures()) {
        const auto listed = kFullFrame.find(p.name);
        const unsigned allowed = listed == kFullFrame.end() ? 0 : listed->second;
        std::string sides;
        for (const auto& [side, label] : kSides) {
            if (allowed & side) continue;
            if (const int n = visibleOnEdge(p.image, side))
                sides += std::string(" ") + label + " (" + std::to_string(n) + " px)";
        }
        if (!sides.empty()) cut.push_back(p.name + ":" + sides);
    }
    std::string text;
    for (const auto& c : cut) text += "\n  " + c;
    EXPECT_TRUE(cut.empty()) << cut.size() << " pictures reach their canvas edge:" << text;
}

TEST(Edges, EveryFullFramePictureExistsAndReachesTheEdgesListedForIt) {
    std::map<std::string, const kite::PngImage*> byName;
    for (const Picture& p : pictures()) byName[p.name] = &p.image;
    for (const auto& [name, sides] : kFullFrame) {
        const auto it = byName.find(name);
        if (it == byName.end()) {
            ADD_FAILURE() << name << ": listed as full-frame but not generated";
            continue;
        }
        for (const auto& [side, label] : kSides) {
            if (!(sides & side)) continue;
            EXPECT_GT(visibleOnEdge(*it->second, side), 0)
                << name << ": listed as reaching its " << label << " edge, but it is clear there";
        }
    }
}

// A full-frame picture is a backdrop that runs on past the screen's edges: no shape
// drawn flush with its edge may leave its outline (the art's brown, #5A3E36) along it
// as a frame. At most a fifth of an edge may show outline within 3 pixels of it
// (where shapes cross the edge, their outlines meet it).
TEST(Edges, FullFramePicturesHaveNoOutlineAlongTheirEdges) {
    std::map<std::string, const kite::PngImage*> byName;
    for (const Picture& p : pictures()) byName[p.name] = &p.image;
    for (const auto& [name, sides] : kFullFrame) {
        const auto it = byName.find(name);
        if (it == byName.end()) continue;  // reported by the test above
        const kite::PngImage& im = *it->second;
        for (const auto& [side, label] : kSides) {
            const bool row = side == kTop || side == kBottom;
            const int n = row ? im.width : im.height;
            int lined = 0;
            for (int i = 0; i < n; ++i) {
                bool outline = false;
                for (int d = 0; d < 3 && !outline; ++d) {
                    const int x = row ? i : (side == kLeft ? d : im.width - 1 - d);
                    const int y = row ? (side == kTop ? d : im.height - 1 - d) : i;
                    const uint8_t* px = &im.rgba[(size_t(y) * im.width + x) * 4];
                    outline = px[3] > 200 && std::abs(px[0] - 0x5A) + std::abs(px[1] - 0x3E) +
                                                     std::abs(px[2] - 0x36) < 60;
                }
                lined += outline;
            }
            EXPECT_LE(lined * 5, n) << name << ": outline along " << lined << " of the " << n
                                    << " pixels of its " << label << " edge";
        }
    }
}

// The sky behind the title and the selection screen is one gradient: from one row
// to the next, the typical colour of a row (its median, which ignores the sun)
// changes by at most one level in any channel.
TEST(Edges, SkyGradientHasNoStep) {
    const auto it = std::find_if(pictures().begin(), pictures().end(),
                                 [](const Picture& p) { return p.name == "sky.png"; });
    ASSERT_NE(it, pictures().end());
    const kite::PngImage& im = it->image;
    auto median = [&](int y, int channel) {
        std::vector<uint8_t> v(size_t(im.width));
        for (int x = 0; x < im.width; ++x) v[size_t(x)] = im.rgba[(size_t(y) * im.width + x) * 4 + channel];
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return int(v[v.size() / 2]);
    };
    int worst = 0, at = 0;
    for (int c = 0; c < 3; ++c) {
        int prev = median(0, c);
        for (int y = 1; y < im.height; ++y) {
            const int m = median(y, c);
            if (std::abs(m - prev) > worst) worst = std::abs(m - prev), at = y;
            prev = m;
        }
    }
    EXPECT_LE(worst, 1) << "a step of " << worst << " levels at row " << at;
    // ... and it is a gradient, not a flat fill: lighter towards the horizon.
    EXPECT_GT(median(im.height - 1, 0), median(0, 0) + 20);
}

}  // namespace

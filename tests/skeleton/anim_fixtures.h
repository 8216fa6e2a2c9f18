// anim_fixtures.h - shared helpers for the skeleton and particle tests.
//
// Fixture paths, a Canvas that records what is drawn, a recorder of error lines,
// a scratch folder for malformed files written by the tests, and a running scene
// for the skeleton and particle nodes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/director.h"
#include "core/files.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/random.h"
#include "core/ref.h"
#include "core/texture_cache.h"
#include "core/trace.h"

namespace animtest {

inline std::string fixtureDir() { return std::string(TW_SOURCE_DIR) + "/tests/fixtures/anim"; }

inline std::string readFixture(const std::string& name) {
    std::string text;
    EXPECT_TRUE(kite::readFile(fixtureDir() + "/" + name, text)) << name;
    return text;
}

struct DrawCall {
    const kite::Texture* texture;
    kite::BlendFunc blend;
    std::vector<kite::Vertex> vertices;
};

class RecordingCanvas : public kite::Canvas {
public:
    std::vector<DrawCall> calls;
    void drawQuads(const kite::Texture* t, kite::BlendFunc b, std::span<const kite::Vertex> v) override {
        calls.push_back({t, b, {v.begin(), v.end()}});
    }
    void drawTriangles(const kite::Texture* t, kite::BlendFunc b, std::span<const kite::Vertex> v) override {
        calls.push_back({t, b, {v.begin(), v.end()}});
    }
    void setColorMask(kite::ColorMask m) override { mask_ = m; }
    kite::ColorMask colorMask() const override { return mask_; }

private:
    kite::ColorMask mask_;
};

// Error lines reported while alive.
class ErrorLines {
public:
    ErrorLines() { kite::setLogEcho(false); }
    ~ErrorLines() { kite::setLogEcho(true); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const kite::TraceEvent& e : recorder_.ofKind("error")) out.push_back(e.str("text"));
        return out;
    }

private:
    kite::TraceRecorder recorder_;
};

// A fresh folder under the system temp dir, removed at destruction.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag)
        : path_(std::filesystem::temp_directory_path() /
                ("anim-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
    }
    void copyFixture(const std::string& name) const { write(name, readFixture(name)); }

private:
    std::filesystem::path path_;
};

// An empty scene running on a fresh director, pictures read from the fixture folder
// and the random source seeded. `clearCache` empties the loaded-file cache of the
// node type under test before and after each test.
class RunningScene : public ::testing::Test {
protected:
    explicit RunningScene(void (*clearCache)()) : clearCache_(clearCache) {}
    void SetUp() override {
        kite::setLogEcho(false);
        kite::Director::instance().reset();
        kite::TextureCache::instance().setAssetRoot(fixtureDir());
        clearCache_();
        kite::random().seed(99);
        scene_ = kite::Scene::create();
        kite::Director::instance().runWithScene(scene_);
        kite::Director::instance().step(0);
    }
    void TearDown() override {
        kite::Director::instance().reset();
        kite::drainReleasePool();
        clearCache_();
        kite::setLogEcho(true);
    }
    // Steps n frames of 1/60 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) kite::Director::instance().step(1 / 60.0f);
    }
    static void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    kite::Scene* scene_ = nullptr;

private:
    void (*clearCache_)();
};

}  // namespace animtest

// scene_fixture.h - shared set-up for the scene-graph tests: a clean director per
// test (with a leak check at the end), in-memory pictures and a canvas that keeps
// what it is given.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/texture_cache.h"

namespace scenetest {

struct RecordingCanvas : kite::Canvas {
    struct Quad {
        const kite::Texture* texture;
        kite::BlendFunc blend;
        std::array<kite::Vertex, 4> v;
    };
    std::vector<Quad> quads;
    kite::ColorMask mask;

    void drawQuads(const kite::Texture* texture, kite::BlendFunc blend,
                   std::span<const kite::Vertex> vertices) override {
        for (size_t i = 0; i + 4 <= vertices.size(); i += 4)
            quads.push_back({texture, blend, {vertices[i], vertices[i + 1], vertices[i + 2],
                                              vertices[i + 3]}});
    }
    void drawTriangles(const kite::Texture*, kite::BlendFunc, std::span<const kite::Vertex>) override {}
    void setColorMask(kite::ColorMask m) override { mask = m; }
    kite::ColorMask colorMask() const override { return mask; }

    std::vector<std::string> textureNames() const {
        std::vector<std::string> out;
        for (const Quad& q : quads) out.push_back(q.texture ? q.texture->name : "<colour>");
        return out;
    }
};

// Registers a blank picture under `name` so that sprites can load it without files.
inline kite::TexturePtr addPicture(const std::string& name, int w, int h, bool premultiplied = true) {
    auto t = std::make_shared<kite::Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->premultiplied = premultiplied;
    t->pixels.assign(static_cast<size_t>(w * h * 4), 0);
    kite::TextureCache::instance().add(name, t);
    return t;
}

class SceneTest : public ::testing::Test {
protected:
    kite::Director& director = kite::Director::instance();

    void SetUp() override {
        kite::setLogEcho(false);
        director.reset();
        live_ = kite::liveRefCountedObjects();
    }
    void TearDown() override {
        director.reset();
        EXPECT_EQ(kite::liveRefCountedObjects(), live_) << "scene-graph objects leaked";
    }
    // Runs a new scene holding one new layer of type L; returns the layer.
    template <class L = kite::Layer>
    L* runLayer(const char* name = "TestScene") {
        L* layer = kite::make<L>();
        director.runWithScene(kite::Scene::wrap(layer, name));
        return layer;
    }
    // Steps `seconds` of virtual time in steps of dt.
    void run(float seconds, float dt = 0.25f) {
        const int steps = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < steps; ++i) director.step(dt);
    }

private:
    int64_t live_ = 0;
};

}  // namespace scenetest

// The monkey's knowledge of screens: the session finds the pictures a game names for
// the running screen (visible ones, cut to the screen), and the monkey taps them, uses
// the tools on what they work on, and counts its events and tool uses per screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/sprite.h"
#include "core/texture_cache.h"
#include "runner/player.h"
#include "runner/session.h"

using namespace kite;
using namespace kite::runner;

namespace {

bool inside(const Rect& r, double x, double y) {
    return x >= r.minX() && x <= r.maxX() && y >= r.minY() && y <= r.maxY();
}

// Two rooms taking turns every 10 s of frames: room A has a button and a tool that
// works on a tub, room B nothing the game knows of.
struct Rooms : FrameTarget {
    // The tool is small, so that the monkey's taps anywhere do not land on it.
    const Rect button{{100, 100}, {60, 40}}, tool{{20, 600}, {4, 4}}, tub{{500, 200}, {200, 150}};
    int64_t frame = 0;
    std::vector<std::pair<std::string, InputEvent>> delivered;  // with the room it came in
    std::vector<InputEvent> queued;

    std::string room() const { return (frame / 600) % 2 == 0 ? "A" : "B"; }
    void queue(const InputEvent& e) override { queued.push_back(e); }
    bool hasQueued() const override { return !queued.empty(); }
    void runFrames(int64_t n) override {
        for (int64_t i = 0; i < n; ++i, ++frame) {
            for (const InputEvent& e : queued) delivered.emplace_back(room(), e);
            queued.clear();
        }
    }
    bool shot(const std::string&) override { return true; }
    bool dump(const std::string&) override { return true; }
    std::string screenName() override { return room(); }
    MonkeyAims aims() override {
        if (room() != "A") return {};
        return {{button}, {{tool, tub}}};
    }
};

TEST(MonkeyKnowledge, TapsTheKnownPicturesAndUsesTheToolsOnTheirWork) {
    Rooms rooms;
    const MonkeySpread spread = Monkey(3).play(3000, rooms, false);
    while (rooms.hasQueued()) rooms.runFrames(1);

    ASSERT_EQ(spread.screens.size(), 2u);
    EXPECT_EQ(spread.screens[0].name, "A");
    EXPECT_EQ(spread.screens[1].name, "B");
    EXPECT_EQ(spread.screens[0].events + spread.screens[1].events, 3000);
    EXPECT_EQ(spread.events, 3000);
    EXPECT_GT(spread.screens[1].events, 500);
    EXPECT_GT(spread.screens[0].toolUses, 100);
    EXPECT_EQ(spread.screens[1].toolUses, 0) << "room B has no tools";

    // Each tool use: the finger lands on the tool, moves onto the tub and lifts there.
    int fromTool = 0, buttonTaps = 0;
    for (size_t i = 0; i < rooms.delivered.size(); ++i) {
        const auto& [room, e] = rooms.delivered[i];
        if (room != "A" || e.kind != InputKind::Down) continue;
        if (inside(rooms.button, e.x, e.y)) ++buttonTaps;
        if (!inside(rooms.tool, e.x, e.y)) continue;
        ++fromTool;
        size_t up = i + 1;
        while (up < rooms.delivered.size() && rooms.delivered[up].second.kind != InputKind::Up) ++up;
        ASSERT_LT(up, rooms.delivered.size());
        const InputEvent& lift = rooms.delivered[up].second;
        EXPECT_TRUE(inside(rooms.tub, lift.x, lift.y)) << lift.x << ", " << lift.y;
    }
    EXPECT_EQ(fromTool, spread.screens[0].toolUses) << "only tool uses start on the tool";
    EXPECT_GT(buttonTaps, 300) << "the known button gets the aimed taps";
}

// A room of named pictures: some the game knows, one hidden, one at scale 0, one
// half off the screen.
struct RoomApp : App {
    static Sprite* put(Node& parent, const char* file, float x, float y) {
        Sprite* s = Sprite::create(file);
        s->setPosition(x, y);
        parent.addChild(s);
        return s;
    }
    bool onLaunch() override {
        auto* layer = make<Layer>();
        put(*layer, "button.png", 100, 100);
        put(*layer, "ring_1.png", 300, 300);
        put(*layer, "ring_2.png", 1024, 700);  // half off to the right
        put(*layer, "tool.png", 50, 600);
        put(*layer, "tub.png", 600, 300);
        put(*layer, "button.png", 500, 500)->setVisible(false);
        put(*layer, "button.png", 700, 500)->setScale(0);
        put(*layer, "other.png", 800, 100);
        Director::instance().runWithScene(Scene::wrap(layer, "Room"));
        return true;
    }
};

TEST(MonkeyKnowledge, TheSessionFindsTheNamedPicturesOfTheRunningScreen) {
    setLogEcho(false);
    for (const char* file : {"button.png", "ring_1.png", "ring_2.png", "tool.png", "tub.png", "other.png"}) {
        auto t = std::make_shared<Texture>();
        t->name = file;
        t->width = 40, t->height = 20;
        t->pixels.assign(40 * 20 * 4, 255);
        TextureCache::instance().add(file, t);
    }
    GameHooks hooks;
    hooks.makeApp = [](const std::string&) { return std::make_unique<RoomApp>(); };
    hooks.monkey = {{"Room", {"button.png", "ring_*"}, {{"tool.png", "tub.png"}, {"tool.png", "ring_*"}}},
                    {"Elsewhere", {"other.png"}, {}}};
    FrameClock clock;
    Session session(hooks, clock);
    Options options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(session.start(options, AudioOutput::Null, &error)) << error;

    EXPECT_EQ(session.screenName(), "Room");
    const MonkeyAims aims = session.aims();
    const std::vector<Rect> taps = {{{80, 90}, {40, 20}}, {{280, 290}, {40, 20}}, {{1004, 690}, {20, 20}}};
    EXPECT_EQ(aims.taps, taps);
    const Rect tool{{30, 590}, {40, 20}};
    const std::vector<std::pair<Rect, Rect>> drags = {
        {tool, {{580, 290}, {40, 20}}}, {tool, taps[1]}, {tool, taps[2]}};
    EXPECT_EQ(aims.drags, drags);
    session.finish();
}

}  // namespace

// The session between a script and the game: script lines reach the layers as the
// platform's events would (several fingers of one line as one event), on a small app
// of its own; a dump names the picture a node shows now.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/menu.h"
#include "core/texture_cache.h"
#include "runner/player.h"
#include "runner/scene_dump.h"
#include "runner/script.h"
#include "runner/session.h"

using namespace kite;
using namespace kite::runner;

namespace {

// Notes each touch event as one line: phase, then "finger@x,y" for each touch.
struct Fingers : Layer {
    std::vector<std::string>* events = nullptr;
    void note(const char* phase, const TouchList& touches) {
        std::string line = phase;
        for (const Touch* t : touches) {
            const Vec2 p = t->location();
            line += " " + std::to_string(t->id) + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y));
        }
        events->push_back(line);
    }
    void onTouchesBegan(const TouchList& t) override { note("began", t); }
    void onTouchesMoved(const TouchList& t) override { note("moved", t); }
    void onTouchesEnded(const TouchList& t) override { note("ended", t); }
};

struct FingersApp : App {
    std::vector<std::string>* events;
    explicit FingersApp(std::vector<std::string>* e) : events(e) {}
    bool onLaunch() override {
        auto* layer = make<Fingers>();
        layer->events = events;
        layer->setTouchEnabled(true);
        Director::instance().runWithScene(Scene::wrap(layer, "Fingers"));
        return true;
    }
};

class SessionTest : public ::testing::Test {
protected:
    std::vector<std::string> events;
    GameHooks hooks;
    FrameClock clock;
    std::unique_ptr<Session> session;

    void SetUp() override {
        setLogEcho(false);
        hooks.makeApp = [this](const std::string&) { return std::make_unique<FingersApp>(&events); };
        session = std::make_unique<Session>(hooks, clock);
        Options options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(session->start(options, AudioOutput::Null, &error)) << error;
    }
    void play(const std::string& script) {
        const ScriptResult r = parseScript(script);
        ASSERT_TRUE(r.ok()) << r.error;
        playScript(r.commands, *session);
        session->runFrame();
    }
};

TEST_F(SessionTest, SeveralFingersOfOneLineReachTheLayerAsOneEvent) {
    play("down 355 545 0 459 545 1\nwait 0.1\nmove 300 500 0 500 600 1\nwait 0.1\nup 300 500 0 500 600 1\n");
    const std::vector<std::string> expected = {"began 0@355,545 1@459,545", "moved 0@300,500 1@500,600",
                                               "ended 0@300,500 1@500,600"};
    EXPECT_EQ(events, expected);
}

TEST_F(SessionTest, OneFingerLinesStayOneEventEach) {
    play("down 10 20\ndown 30 40 1\nwait 0.1\nup 10 20 0\nup 30 40 1\n");
    const std::vector<std::string> expected = {"began 0@10,20", "began 1@30,40", "ended 0@10,20",
                                               "ended 1@30,40"};
    EXPECT_EQ(events, expected);
}

// A dump's `name` is the picture the node shows at the time of the dump, whatever
// changed it since the node was made.
TEST(SceneDump, NameFollowsTheShownPicture) {
    for (const char* file : {"one.png", "two.png", "three.png"}) {
        auto t = std::make_shared<Texture>();
        t->name = file;
        t->width = t->height = 4;
        t->pixels.assign(64, 0);
        TextureCache::instance().add(file, t);
    }
    struct Case {
        const char* name;
        bool item;  // a menu item of one.png, pressed two.png; else a sprite of one.png
        std::function<void(Sprite&)> change;
        std::string expected;
    };
    const Case cases[] = {
        {"unchanged", false, [](Sprite&) {}, "one.png"},
        {"texture_by_file", false, [](Sprite& s) { s.setTexture("two.png"); }, "two.png"},
        {"texture_object", false, [](Sprite& s) { s.setTexture(TextureCache::instance().get("three.png")); },
         "three.png"},
        {"pressed_item", true, [](Sprite& s) { static_cast<MenuItemImage&>(s).setPressed(true); }, "two.png"},
        {"item_new_picture", true,
         [](Sprite& s) { static_cast<MenuItemImage&>(s).setNormalImage("three.png"); }, "three.png"},
    };
    for (const Case& c : cases) {
        RefPtr<Sprite> node(c.item ? MenuItemImage::create("one.png", "two.png") : Sprite::create("one.png"));
        c.change(*node);
        EXPECT_EQ(dumpNode(*node)["name"], c.expected) << c.name;
    }
    drainReleasePool();
}

}  // namespace

// Input dispatch: menus before the scene's layers, disabled and hidden items, equal
// priorities, several fingers, view-to-design conversion, back key, accelerometer.
#include <cmath>
#include <string>
#include <vector>

#include "core/menu.h"
#include "scene_fixture.h"

namespace {

using namespace kite;
using scenetest::SceneTest;

// Writes every touch event it gets into a shared log, tagged with its label.
struct Listener : Layer {
    // Starts every log line, so one shared log shows both who heard an event and in which order.
    std::string label = "layer";
    std::vector<std::string>* log = nullptr;
    // Design-space points of the touches that began, copied by value and kept even when no log is
    // set.
    std::vector<Vec2> began;
    void note(const char* phase, const TouchList& t) {
        // One line for each call, with the ids in list order: "high:began 3 4" is one call with
        // two touches, where two calls would give two lines.
        std::string line = label + ":" + phase;
        for (Touch* touch : t) line += " " + std::to_string(touch->id);
        if (log) log->push_back(line);
    }
    void onTouchesBegan(const TouchList& t) override {
        note("began", t);
        for (Touch* touch : t) began.push_back(touch->location());
    }
    void onTouchesMoved(const TouchList& t) override { note("moved", t); }
    void onTouchesEnded(const TouchList& t) override { note("ended", t); }
    void onTouchesCancelled(const TouchList& t) override { note("cancelled", t); }
    void onBackKey() override {
        if (log) log->push_back(label + ":back");
    }
    void onAcceleration(const Acceleration& a) override {
        // The cast drops the fraction, so samples meant for the log should have whole x values.
        if (log) log->push_back(label + ":accel " + std::to_string(static_cast<int>(a.x)));
    }
};

// The members are public because the case lambdas reach them through a plain InputTest&, and a
// test body, being a derived class, may not use protected members that way.
class InputTest : public SceneTest {
public:
    std::vector<std::string> log;
    Listener* layer = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;

    void SetUp() override {
        SceneTest::SetUp();
        scenetest::addPicture("button.png", 100, 60);
        scenetest::addPicture("button_down.png", 100, 60);
        layer = runLayer<Listener>();
        layer->log = &log;
        layer->setTouchEnabled(true);
        // A panel-style menu: origin at the screen centre, item offset (300, 200),
        // so the item covers design x 762..862, y 554..614.
        item = MenuItemImage::create("button.png", "button_down.png",
                                     [this](MenuItemImage* i) { log.push_back("item:" + std::to_string(i->tag())); });
        // The tag is what the callback logs, hence "item:5000" in the expected lists.
        item->setTag(5000);
        item->setPosition(300, 200);
        menu = Menu::create(item);
        // 512 + 300 and 384 + 200 put the middle of the item at (812, 584), the point the tests
        // tap; the 100 by 60 picture reaches 50 and 30 to either side.
        menu->setPosition(512, 384);
        layer->addChild(menu, 250);
    }
protected:
    // A tap at a design point (the view is the design size, y flipped).
    void tap(float x, float y, int id = 0) {
        // View y runs down from the top and design y up from the bottom: design 584 is view 768 -
        // 584 = 184.
        director.input().touchBegan(id, x, 768 - y);
        director.input().touchEnded(id, x, 768 - y);
    }
};

// The item fires on release, and the layer hears neither the press nor the release, though its
// touches are on.
TEST_F(InputTest, TouchOnAnEnabledItemGoesToTheMenuOnly) {
    tap(812, 584);
    EXPECT_EQ(log, (std::vector<std::string>{"item:5000"}));
}

TEST_F(InputTest, TouchesThatMissTheItemsReachTheLayer) {
    struct Case {
        const char* name;
        std::function<void(InputTest&)> setup;
        Vec2 at;
    };
    const Case cases[] = {
        {"miss", [](InputTest&) {}, {700, 584}},
        {"disabled_item", [](InputTest& t) { t.item->setEnabled(false); }, {812, 584}},
        {"hidden_menu", [](InputTest& t) { t.menu->setVisible(false); }, {812, 584}},
        {"disabled_menu", [](InputTest& t) { t.menu->setEnabled(false); }, {812, 584}},
    };
    // All cases share one item and menu, so each pass first undoes what the case before switched
    // off; the resets must come before setup.
    for (const Case& c : cases) {
        log.clear();
        item->setEnabled(true);
        menu->setVisible(true);
        menu->setEnabled(true);
        c.setup(*this);
        tap(c.at.x, c.at.y);
        EXPECT_EQ(log, (std::vector<std::string>{"layer:began 0", "layer:ended 0"})) << c.name;
    }
}

TEST_F(InputTest, ItemShowsPressedPictureWhileHeldAndFiresOnlyWhenReleasedInside) {
    director.input().touchBegan(1, 812, 768 - 584);
    EXPECT_EQ(item->file(), "button_down.png");
    EXPECT_TRUE(log.empty());
    // View (100, 100) is design (100, 668), well outside the item. The menu keeps a touch it took
    // at the start, so the layer does not get it even out there.
    director.input().touchMoved(1, 100, 100);  // slides off
    EXPECT_EQ(item->file(), "button.png");
    director.input().touchEnded(1, 100, 100);
    EXPECT_TRUE(log.empty()) << "released outside: no activation, no layer events";
}

TEST_F(InputTest, ListenersAtEqualPriorityEachGetEveryTouchInOrder) {
    auto* second = make<Listener>();
    second->label = "second";
    second->log = &log;
    // Touches are switched on before the layer joins the running scene, and it must still be heard
    // once it is added.
    second->setTouchEnabled(true);
    layer->addChild(second);
    auto* first = make<Listener>();
    first->label = "high";
    first->log = &log;
    // Added last but expected first: the higher number goes before the two layers left at the
    // default priority, which keep their order between them.
    first->setTouchPriority(10);
    first->setTouchEnabled(true);
    layer->addChild(first);
    // Both points lie far from the item, so the menu takes neither and each listener gets the full
    // pair in a single call.
    const TouchPoint two[] = {{3, 10, 10}, {4, 20, 20}};
    director.input().touches(TouchPhase::Began, two);
    EXPECT_EQ(log, (std::vector<std::string>{"high:began 3 4", "layer:began 3 4", "second:began 3 4"}));
}

TEST_F(InputTest, OneEventCanSplitBetweenTheMenuAndTheLayer) {
    const TouchPoint down[] = {{1, 812, 768 - 584}, {2, 100, 100}};
    director.input().touches(TouchPhase::Began, down);
    director.input().touches(TouchPhase::Ended, down);
    // The layer's calls carry only touch 2, as the menu has taken touch 1. On release the item
    // fires before the layer hears its end, since menus are served first.
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began 2", "item:5000", "layer:ended 2"}));
    EXPECT_EQ(director.input().activeTouches(), 0u);
}

// The window losing focus mid-press cancels the touch: the item lets go without firing
// and the menu takes the next touch as before.
TEST_F(InputTest, CancelledTouchReleasesTheHeldItemAndReachesTheLayer) {
    const TouchPoint down[] = {{1, 812, 768 - 584}, {2, 100, 100}};
    director.input().touches(TouchPhase::Began, down);
    EXPECT_EQ(item->file(), "button_down.png");
    director.input().touches(TouchPhase::Cancelled, down);
    EXPECT_EQ(item->file(), "button.png");
    EXPECT_EQ(director.input().activeTouches(), 0u);
    // A new finger on the same item shows that the menu is not still waiting for the cancelled
    // touch 1.
    tap(812, 584, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began 2", "layer:cancelled 2", "item:5000"}));
}

TEST_F(InputTest, ViewPixelsMapToDesignSpaceWithExactFit) {
    // Each axis has its own scale: x is halved (2048 to 1024) and y is multiplied by 0.768 after
    // the flip. The third touch gives 512 / 2 = 256 and (1000 - 750) * 0.768 = 192.
    director.setFrameSize(2048, 1000);
    director.input().touchBegan(0, 1024, 0);      // top centre of the window
    director.input().touchBegan(1, 0, 1000);      // bottom-left corner
    director.input().touchBegan(2, 512, 750);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(layer->began.size(), 3u);
    EXPECT_EQ(layer->began[0], (Vec2{512, 768}));
    EXPECT_EQ(layer->began[1], (Vec2{0, 0}));
    EXPECT_EQ(layer->began[2], (Vec2{256, 192}));
}

TEST_F(InputTest, OnlyTheRunningSceneHearsTouchesAndKeys) {
    // The lower layer listens for the key as well, so its silence while covered comes from not
    // being in the running scene.
    layer->setBackKeyEnabled(true);
    auto* top = make<Listener>();
    top->label = "top";
    top->log = &log;
    top->setTouchEnabled(true);
    top->setBackKeyEnabled(true);
    director.pushScene(Scene::wrap(top, "Top"));
    // Scene changes wait for a step; a step of 0 applies the push without moving the clock. The
    // pop below needs the same.
    director.step(0);
    tap(10, 10);
    director.input().backKey();
    EXPECT_EQ(log, (std::vector<std::string>{"top:began 0", "top:ended 0", "top:back"}));
    log.clear();
    director.popScene();
    director.step(0);
    director.input().backKey();
    EXPECT_EQ(log, (std::vector<std::string>{"layer:back"}));
}

TEST_F(InputTest, AccelerometerSamplesAreThinnedToEachLayersInterval) {
    layer->setAccelerometerEnabled(true);
    layer->setAccelerometerInterval(0.1);
    // Samples come at 0, 0.05, 0.1, 0.15 and 0.2 s with x equal to i. Those at 0.05 and 0.15 fall
    // inside the interval and, with no step run in between, give way to the next one that is due.
    for (int i = 0; i < 5; ++i) director.input().acceleration(i, 0, 0, i * 0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"layer:accel 0", "layer:accel 2", "layer:accel 4"}));
}

// A sample inside the interval is held, the latest replacing the one before, and
// delivered when the interval ends with that time: a tilt that is held is never lost.
TEST_F(InputTest, SampleInsideTheIntervalIsDeliveredWhenItEnds) {
    struct Sample {
        double at, x;
    };
    struct Case {
        const char* name;
        double interval;
        std::vector<Sample> samples;                       // sent at the start of the step at `at`
        // The timestamp is the time of delivery, not of the sample: x = 2 sent at 0.05 arrives
        // marked 0.1.
        std::vector<std::pair<double, double>> delivered;  // (x, timestamp)
        double disableAt = -1;                             // accelerometer switched off then
    };
    // In the third case 2 is held from 0.05 to 0.1, which starts a new interval; 3 at 0.15 is
    // therefore held until 0.2, and 4 at 0.3 is due at once.
    const Case cases[] = {
        {"held_tilt", 0.1, {{0, 1}, {0.05, 2}}, {{1, 0}, {2, 0.1}}},
        {"latest_held_sample_wins", 0.1, {{0, 1}, {0.025, 2}, {0.075, 3}}, {{1, 0}, {3, 0.1}}},
        {"held_sample_then_a_later_one", 0.1, {{0, 1}, {0.05, 2}, {0.15, 3}, {0.3, 4}},
         {{1, 0}, {2, 0.1}, {3, 0.2}, {4, 0.3}}},
        {"no_interval_delivers_each_sample", 0, {{0, 1}, {0.025, 2}}, {{1, 0}, {2, 0.025}}},
        {"switched_off_layer_drops_it", 0.1, {{0, 1}, {0.05, 2}}, {{1, 0}}, 0.075},
    };
    struct Tilted : Layer {
        std::vector<std::pair<double, double>> got;
        void onAcceleration(const Acceleration& a) override { got.emplace_back(a.x, a.timestamp); }
    };
    for (const Case& c : cases) {
        // A new layer for each case, so no held sample or last delivery time carries over from the
        // one before.
        auto* tilted = runLayer<Tilted>("Tilt");
        director.step(0);  // the replacing scene starts
        tilted->setAccelerometerEnabled(true);
        tilted->setAccelerometerInterval(c.interval);
        for (int step = 0; step < 20; ++step) {  // 0.5 s in steps of 0.025 s
            const double now = step * 0.025;
            // The switch comes before the samples and the step of the same moment: turned off at
            // 0.075, the layer must not get the sample that would be due at 0.1. Times are
            // compared with a tolerance because products such as 3 * 0.025 need not equal the
            // written decimal.
            if (c.disableAt >= 0 && std::abs(now - c.disableAt) < 1e-9) tilted->setAccelerometerEnabled(false);
            for (const Sample& s : c.samples)
                if (std::abs(s.at - now) < 1e-9) director.input().acceleration(s.x, 0, 0, now);
            director.step(0.025f);
        }
        // Stops the whole test, later cases included, because the loop below would otherwise index
        // past the end of a short list.
        ASSERT_EQ(tilted->got.size(), c.delivered.size()) << c.name;
        for (size_t i = 0; i < c.delivered.size(); ++i) {
            EXPECT_EQ(tilted->got[i].first, c.delivered[i].first) << c.name << " #" << i;
            EXPECT_NEAR(tilted->got[i].second, c.delivered[i].second, 1e-9) << c.name << " #" << i;
        }
    }
}

TEST_F(InputTest, LayerWithTouchesOffHearsNothing) {
    // SetUp had switched touches on, so this checks that turning them off works on a layer already
    // in the running scene.
    layer->setTouchEnabled(false);
    tap(10, 10);
    EXPECT_TRUE(log.empty());
}

}  // namespace

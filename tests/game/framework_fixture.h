// framework_fixture.h - a small activity on the shared activity framework, and a
// fixture that runs it on the virtual clock.
//
// ProbeActivity adds a draggable tool (hides the settings panel while held) and
// the bath's baby skeleton, counts the touches that reach it and arms the idle
// timer at the build and at every touch end. ActivityTest starts it with the params
// in `params` (change them before run()) and knows where the panel's items are
// drawn. Needs the generated assets (pictures decide the hit boxes).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "framework/ActivityLayer.h"
#include "audio/audio.h"
#include "framework/effects.h"
#include "shell/layout.h"
#include "shell_fixture.h"
#include "skeleton/skeleton_node.h"

class ProbeActivity : public ActivityLayer {
public:
    explicit ProbeActivity(const ActivityParams& p) : ActivityLayer(p) {}
    static inline ActivityParams next{.activity = 1, .screenName = "Probe_View"};
    static ProbeActivity* create() { return kite::make<ProbeActivity>(next); }
    static kite::Scene* scene() { return wrapScreen<ProbeActivity>("ProbeActivity"); }

    kite::Sprite* tool = nullptr;
    int sceneTouches = 0;
    int recoveries = 0;
    bool dragging = false;

protected:
    bool build() override {
        tool = addSprite(*this, "Setting_close.png", 300, 300, 10, uniformScale(1));
        setBaby(static_cast<kite::SkeletonNode*>(
            addSkeleton(*this, "bath view.json", "bath view.atlas", 512, 250, 5, 1)));
        startIdleTimer();
        return true;
    }
    void touchBegan(kite::Vec2 point) override {
        ++sceneTouches;
        if (hits(*tool, point)) {
            dragging = true;
            hideSettingPanel();
        }
    }
    void touchEnded(kite::Vec2 point) override {
        (void)point;
        if (dragging) showSettingPanel();
        dragging = false;
        startIdleTimer();
    }
    void babyRecovers() override {
        ++recoveries;
        ActivityLayer::babyRecovers();
    }
};

class ActivityTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ProbeActivity::next = ActivityParams{.activity = 1, .screenName = "Probe_View"};
    }
    // Runs a new ProbeActivity with ProbeActivity::next as the first scene.
    void run() {
        REQUIRE_ASSETS();
        kite::Director::instance().runWithScene(ProbeActivity::scene());
        frames(1);
        ASSERT_NE(activity(), nullptr);
    }
    // Replaces the running scene with a new ProbeActivity.
    void enterAgain() {
        kite::Director::instance().replaceScene(ProbeActivity::scene());
        frames(1);
    }
    ProbeActivity* activity() const { return screen<ProbeActivity>(); }
    // Where an item is drawn now, in design units.
    kite::Vec2 drawnAt(const kite::Node* item) const {
        return item->parent()->convertToWorldSpace(item->position());
    }
    void tapItem(const kite::Node* item) { tap(drawnAt(item)); }
    void tapGear() { tapItem(activity()->gearItem()); }
    int clicks() const { return count("sound", "file", "Other button.mp3"); }
    // The scene was replaced by the selection screen after stopping every effect
    // (the first sound operation since the trace was cleared); `id` plays no more.
    void expectLeftForSelection(uint32_t id) const {
        EXPECT_EQ(sceneName(), "Level_Screen");
        EXPECT_FALSE(kite::audio().isEffectPlaying(id));
        const std::vector<std::string> s = sounds();
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front(), "stopall");
    }

    // The event's "loop" flag; absent or not a bool reads as false.
    static bool loops(const kite::TraceEvent& e) {
        const kite::TraceValue* loop = e.find("loop");
        const bool* looping = loop ? std::get_if<bool>(loop) : nullptr;
        return looping && *looping;
    }
    // Effects started, in order: file, loop flag and id.
    struct Played {
        std::string file;
        bool loop = false;
        uint32_t id = 0;
    };
    std::vector<Played> played() const {
        std::vector<Played> out;
        for (const kite::TraceEvent& e : events("sound")) {
            if (e.str("op") != "effect") continue;
            out.push_back({e.str("file"), loops(e), static_cast<uint32_t>(e.integer("id"))});
        }
        return out;
    }
    // Track operations on the baby: "clear", "queue <anim> once|loop", "set ...".
    std::vector<std::string> babyOps() const {
        std::vector<std::string> out;
        for (const kite::TraceEvent& e : events("skeleton")) {
            std::string op = e.str("op");
            if (op == "queue" || op == "set") {
                op.append(" ").append(e.str("anim")).append(loops(e) ? " loop" : " once");
            }
            out.push_back(op);
        }
        return out;
    }
};

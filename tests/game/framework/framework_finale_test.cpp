// framework_finale_test.cpp - the activities' finale: particles and the looping
// chime, the progress advance, the panel disabled for good, the selection screen
// after 3 s (and at once by the back key).
#include "audio/audio.h"
#include "framework_fixture.h"
#include "shell/globals.h"
#include "store/key_value_store.h"

namespace {

using kite::Vec2;

// Runs playFinale() on a started probe activity and checks what it changes at once and what
// follows on the virtual clock. At once come the particles, the looping chime, the stored progress
// and the disabled panel items; the selection screen follows later and silences the chime.
// Progress lives in the key-value store, so it is seeded before the finale and read back after it.
// Activity parameters go into ProbeActivity::next before run(), because create() reads them while
// the scene is built.
int storedLevel() { return kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo); }
void storeLevel(int n) { kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, n); }

class Finale : public ActivityTest {
protected:
    // The chime's id from the trace; 0 when it was not played looping.
    uint32_t chime() const {
        // Searches the recorded trace, so the id must be fetched before the trace is cleared;
        // afterwards this returns 0 even while the chime still sounds.
        for (const Played& p : played())
            if (p.file == "Chaimes_EF 1.mp3" && p.loop) return p.id;
        return 0;
    }
};

TEST_F(Finale, CelebratesDisablesThePanelAndLeavesAfterThreeSeconds) {
    storeLevel(1);
    run();
    ProbeActivity* a = activity();
    tapGear();
    seconds(1.1);
    // The gear's own click is dropped here, so the later count of 0 clicks covers only taps made
    // after the finale.
    trace->clear();
    const int touches = a->sceneTouches;

    kite::Node* particles = a->playFinale();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->displayName(), "fullscreenMulti.plist");
    EXPECT_EQ(particles->parent(), a);
    EXPECT_EQ(particles->zOrder(), kFinaleParticleZ);
    EXPECT_FLOAT_EQ(particles->position().x, 512);
    EXPECT_FLOAT_EQ(particles->position().y, 768);
    EXPECT_FLOAT_EQ(particles->scale(), 1.0f);
    const uint32_t chimeId = chime();
    ASSERT_NE(chimeId, 0u);
    EXPECT_EQ(storedLevel(), 2);
    for (const kite::MenuItemImage* item : {a->gearItem(), a->homeItem(), a->musicItem()})
        EXPECT_FALSE(item->isEnabled()) << item->tag();

    // Home, music and gear do nothing now; the taps reach the scene.
    tapItem(a->homeItem());
    tapItem(a->musicItem());
    tapGear();
    frames(1);
    EXPECT_EQ(sceneName(), "ProbeActivity");
    EXPECT_EQ(music, 1);
    EXPECT_EQ(a->panelState(), PanelState::Open);
    EXPECT_EQ(clicks(), 0);
    // Each of the three taps adds one scene touch, because a disabled item does not take the tap.
    EXPECT_EQ(a->sceneTouches, touches + 3);

    // Together with the time already spent this stays short of 3 s, and the 0.2 s below passes it.
    // The trace is cleared in between so that the stop of all effects must be the first sound
    // recorded on leaving.
    seconds(2.8);
    EXPECT_EQ(sceneName(), "ProbeActivity");
    EXPECT_TRUE(kite::audio().isEffectPlaying(chimeId));
    trace->clear();
    seconds(0.2);
    expectLeftForSelection(chimeId);
    EXPECT_EQ(storedLevel(), 2);
}

TEST_F(Finale, AdvancesTheProgressOnlyFromThisActivitysNumber) {
    struct Case {
        int activity;
        int stored;
        int after;
    };
    // Progress moves only when the stored number equals the activity: 2 with 2 gives 3, while
    // activity 5 with 4 stored leaves 4. Activity 8 jumps from 8 to 10, skipping 9.
    const Case cases[] = {
        {1, 1, 2}, {2, 2, 3}, {8, 8, 10},  // the toy room opens everything
        {1, 3, 3}, {5, 4, 4}, {2, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.activity << " from " << c.stored);
        kite::Director::instance().reset();
        storeLevel(c.stored);
        ProbeActivity::next.activity = c.activity;
        run();
        activity()->playFinale();
        EXPECT_EQ(storedLevel(), c.after);
        seconds(3.1);
        EXPECT_EQ(sceneName(), "Level_Screen");
        // Read a second time after the scene change, so leaving must not advance the progress once
        // more.
        EXPECT_EQ(storedLevel(), c.after);
    }
}

TEST_F(Finale, TheBackKeyStillLeavesAtOnce) {
    run();
    activity()->playFinale();
    // Well before the 3 s are over, so only the back key can cause the change of scene.
    seconds(1);
    const uint32_t chimeId = chime();
    ASSERT_TRUE(kite::audio().isEffectPlaying(chimeId));
    kite::Director::instance().input().backKey();
    frames(1);
    EXPECT_EQ(sceneName(), "Level_Screen");
    EXPECT_FALSE(kite::audio().isEffectPlaying(chimeId));
}

TEST_F(Finale, NeitherShowingNorOpeningThePanelEnablesItsItemsAgain) {
    run();
    ProbeActivity* a = activity();
    a->playFinale();
    a->hideSettingPanel();
    a->showSettingPanel();
    a->openSettingPanel();  // as dress-up opens it by itself
    // The panel is really shown again, so the disabled items below are not just a result of it
    // being hidden.
    EXPECT_TRUE(a->settingsMenu()->isVisible());
    for (const kite::MenuItemImage* item : {a->gearItem(), a->homeItem(), a->musicItem()})
        EXPECT_FALSE(item->isEnabled()) << item->tag();
}

TEST_F(Finale, ParticlesSitAtTheActivitysPointInAbsoluteOrDesignScale) {
    // A window twice as wide as the design: POSX 2, POSY 1, one design unit 1.5.
    struct Case {
        Vec2 point;
        bool designScale;
        Vec2 position;
        float scale;
    };
    const Case cases[] = {
        {{512, 768}, false, {1024, 768}, 1.0f},
        {{384, 1030}, true, {768, 1030}, 1.5f},
        {{535.99f, 768}, true, {1071.98f, 768}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.x);
        kite::Director::instance().reset();
        // Set after the reset and before run(), so the scene is built for this window. The point
        // 384, 1030 then lands at 768, 1030: x doubles and y stays.
        kite::Director::instance().setDesignResolution(2048, 768);
        ProbeActivity::next.finalePoint = c.point;
        ProbeActivity::next.finaleInDesignScale = c.designScale;
        run();
        kite::Node* particles = activity()->playFinale();
        ASSERT_NE(particles, nullptr);
        EXPECT_NEAR(particles->position().x, c.position.x, 0.01f);
        EXPECT_NEAR(particles->position().y, c.position.y, 0.01f);
        EXPECT_FLOAT_EQ(particles->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(particles->scaleY(), c.scale);
    }
}

}  // namespace

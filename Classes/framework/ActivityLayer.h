// ActivityLayer.h - what the eight activity scenes share: the settings panel, the
// back key, the finale, the baby's voice channel, the idle escalation and the
// analytics report.
//
// An activity derives from ActivityLayer, passes its ActivityParams to the
// constructor and adds its own content in build(). init() enables touches and the
// back key, builds the settings panel (when the params say so), runs build() and
// then reports the screen name to analytics. The usual factory pair stays with the
// activity:
//
//     class BathView : public ActivityLayer {
//     public:
//         BathView() : ActivityLayer(activityParams(1)) {}
//         static BathView* create() { return kite::make<BathView>(); }
//         static kite::Scene* scene() { return wrapScreen<BathView>("BathView"); }
//     protected:
//         bool build() override;
//     };
//
// Settings panel: gear (tag 5000), home (5003) and music (5001) in one menu at z 250
// with its origin at the screen centre; the items sit at (side, 325) when closed and
// the gear opens them to 230 and 135 with a 1 s bounce-out move. Dragging hides the
// whole panel (hideSettingPanel) without touching its state; showSettingPanel brings
// it back as it was. Without a panel (paint pushed from a playroom) every panel call
// does nothing.
//
// Finale: particles at the finale point (z 249), the looping chime, the progress
// advance (advanceProgress), the panel items disabled for good and Level_Complete
// 3 s later; the activity adds its own animations around playFinale().
//
// activityParams(n) gives the common variant of activity n (side, panel rule, screen
// name). Where an activity differs from the common shape it sets a field of its params
// (panel side, when the panel is built, design-unit scales, idle interval and start,
// finale point) or overrides one piece: idleStep() for its own steps,
// babyRecovers() for the reaction to the interrupting touch, onBackKey() (paint).
//
// Voice channel: one id for the baby's voice; playVoice() stops the effect under it
// before it plays, so at most one voice loop plays at a time.
//
// Idle escalation: a repeating timer calls Random_Expression(); each tick adds one
// to the idle counter, stops the baby's actions, clears track 0 and runs
// idleStep(counter): 2 "oops", 3 sad (each voice stopped after 2.6 s), 4 crying
// until the next touch (the timer stops). Every touch that begins on the layer
// stops the timer and resets the counter to 1 (calling babyRecovers() first when
// the baby had begun to fret); the activity re-arms the timer where it wants to.
//
// Depends on: screen_layer.h, layout.h, effects.h, globals.h (music, the progress
// chain), Level_Screen.h, platform/host_bridge.h (analytics), audio/audio.h,
// skeleton/skeleton_node.h, core/menu.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/menu.h"
#include "shell/screen_layer.h"

namespace kite {
class SkeletonNode;
}

// Tags of the settings panel's items.
inline constexpr int kGearTag = 5000;
inline constexpr int kMusicTag = 5001;
inline constexpr int kHomeTag = 5003;
inline constexpr int kPanelZ = 250;
inline constexpr int kFinaleParticleZ = 249;
// Panel side: the items' x offset from the screen centre.
inline constexpr float kPanelRight = 450;
inline constexpr float kPanelLeft = -450;

enum class PanelState { Closed = 1, Open = 2 };

struct ActivityParams {
    int activity = 0;              // 1..8: its place in the progress chain
    const char* screenName = "";   // reported to analytics when built
    float panelSide = kPanelRight;  // kPanelRight or kPanelLeft
    bool panelBuilt = true;        // false: the scene has no settings panel
    // The panel only when the scene was opened from the selection screen
    // (isComeFromLevel); a scene pushed by a playroom has none.
    bool panelOnlyFromSelection = false;
    bool homePulses = false;       // the home item may pulse: closing resets it, clicks twice
    // Scale 1 of the panel items / of the finale's particles: absolute (false) or
    // one design unit, (POSX + POSY) / 2 (true).
    bool panelInDesignScale = false;
    bool finaleInDesignScale = false;
    float idleInterval = 6;        // seconds between idle-escalation ticks
    int idleStart = 1;             // the idle counter when the scene is built
    kite::Vec2 finalePoint{512, 768};  // design position of the finale's particles
};

// The shared variant of an activity by its selection-screen number (1..8): its place
// in the progress chain, its analytics screen name, its panel side, whether its panel
// needs the selection screen (paint) and whether its home item pulses (dress-up).
// Every other field keeps its default; an activity changes what its own scene needs
// on this copy. Other numbers give the defaults.
ActivityParams activityParams(int activity);

class ActivityLayer : public ScreenLayer {
public:
    explicit ActivityLayer(const ActivityParams& params);
    bool init() override;
    const ActivityParams& params() const { return params_; }

    // --- settings panel ---
    // The one tap handler of the three items; dispatches on the tag.
    void Settings(kite::MenuItemImage* item);
    // The whole menu visible and touchable / invisible and untouchable.
    void showSettingPanel();
    void hideSettingPanel();
    // The open and close moves of the gear (without the gear's own click); open
    // also enables the home and music items, close disables them. With homePulses
    // the close first ends the home item's pulse (scale back to 1) and clicks once
    // more.
    void openSettingPanel();
    void closeSettingPanel();
    // Disables the three items for good (the finale): opening and closing move the
    // items but no longer enable them.
    void disableSettingPanel();
    bool hasSettingPanel() const { return menu_ != nullptr; }
    PanelState panelState() const { return panelState_; }
    kite::Menu* settingsMenu() const { return menu_; }
    kite::MenuItemImage* gearItem() const { return gear_; }
    kite::MenuItemImage* homeItem() const { return home_; }
    kite::MenuItemImage* musicItem() const { return music_; }

    // --- leaving (each through ScreenLayer::leave, so only the first one acts) ---
    // Back key: stop all effects and go to the selection screen.
    void onBackKey() override;
    // Stops all effects and replaces the scene with the selection screen.
    void Level_Complete();

    // --- finale ---
    // Particles at the finale point, the looping chime, the progress advance, the
    // panel disabled and Level_Complete 3 s later. Returns the particle node (or
    // nullptr when particles are unavailable) for the activity's own additions.
    kite::Node* playFinale();

    // --- voice channel ---
    // Stops the current voice, then plays `file` and keeps its id.
    uint32_t playVoice(std::string_view file, bool loop = true);
    void stopVoice();
    uint32_t voiceId() const { return voiceId_; }
    // Timer target: stops the voice of an idle step.
    void longTimeAnimationSound();

    // --- idle escalation ---
    // One tick of the idle timer.
    virtual void Random_Expression();
    // Arms the repeating idle timer (the params' interval unless given).
    void startIdleTimer();
    void startIdleTimer(float interval);
    void stopIdleTimer();
    int idleCounter() const { return idleCounter_; }
    void setIdleCounter(int counter) { idleCounter_ = counter; }
    // Stops the timer and resets the counter to 1; calls babyRecovers() first when
    // the counter was above 1. Every touch that begins on the layer runs it.
    void interruptIdle();

    // --- baby ---
    void setBaby(kite::SkeletonNode* baby) { baby_ = baby; }
    kite::SkeletonNode* baby() const { return baby_; }

    void onTouchesBegan(const kite::TouchList& touches) override;

protected:
    // The activity's own content, after the panel; false fails the build.
    virtual bool build() = 0;
    // The idle step for a counter (already incremented, track 0 already cleared).
    virtual void idleStep(int counter);
    // A touch interrupted the escalation after it had begun (counter above 1).
    // By default the baby's voice stops; activities start their idle loop here.
    virtual void babyRecovers() { stopVoice(); }

    // Shared shapes of the idle steps: queue `once` then `loop` (looping), play
    // `voice` looping on the voice channel and stop it after 2.6 s.
    void idleReaction(const char* once, const char* loop, const char* voice);
    // Queue the crying loop with its looping sound and stop the idle timer.
    void startCrying();

private:
    void buildSettingPanel();
    void showMusicState();
    void toggleMusic();
    void goHome();
    void movePanelItems(float homeY, float musicY);

    ActivityParams params_;
    kite::Menu* menu_ = nullptr;
    kite::MenuItemImage* gear_ = nullptr;
    kite::MenuItemImage* home_ = nullptr;
    kite::MenuItemImage* music_ = nullptr;
    PanelState panelState_ = PanelState::Closed;
    bool panelDisabled_ = false;
    kite::SkeletonNode* baby_ = nullptr;
    uint32_t voiceId_ = 0;
    int idleCounter_ = 1;
};

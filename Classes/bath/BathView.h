// BathView.h - the bath (activity 1): a dirty baby in a tub, washed with soap,
// shower and towel in that order.
//
// Scene: the bathroom pictures, the tub with its looping water and a rocking duck,
// the baby skeleton ("bath view.json") and 76 spots riding its bones (21 water
// drops, 11 dust spots, 44 foam spots; SkeletonSprite). Each spot keeps a fixed
// 50 x 50 hit square in design space that does not move with the baby. Three tools
// wait in the panel: the soap (phase 0) rubs foam on and dust off, the shower
// (phase 1) washes the foam away and leaves drops, the towel (phase 2) wipes the
// drops. A tool follows the finger while held; the phase completes as soon as its
// goal is met, even mid-drag, and the tool then flies back dimmed. The towel phase
// ends the bath: the happy baby, then 3 s later the finale, which also stores the
// bath's completion mark ("LevelDone_1", flushed), and the selection screen 3 s
// after that.
//
// Baby: IdealExpression while no tool is held, Toolworkexpression while one is,
// both re-arming themselves through a delay on the skeleton. The neglect timer is
// the framework's idle escalation (Random_Expression, every 6 s, armed at the build
// and at every touch end). After the shower phase the baby reacts
// (AfterShowerExpression) and cries loudly 20 s later (LoudCryexpression) until a
// tap beside the tools, which re-arms the crying.
//
// Timers follow the scheduler's rule: arming a callback that already has a timer
// only changes its interval, so a repeating arm over a pending once-timer stays
// a once-timer, and the reverse.
//
// Depends on: ActivityLayer.h (panel, back key, finale, voice channel, idle
// escalation), SkeletonSprite.h, layout.h, effects.h, globals.h (completion mark),
// audio/audio.h, core/actions.h, particles/particle_system.h, scene_registry.h
// (registered as "BathView").
#pragma once

#include <array>
#include <cstdint>

#include "framework/ActivityLayer.h"

class SkeletonSprite;
namespace kite {
class ParticleSystem;
}

// The tool in the child's hand (`activeTool`); also each tool's phase + 1.
enum BathTool { kNoTool = 0, kSoap = 1, kShower = 2, kTowel = 3 };

inline constexpr int kDropCount = 21;
inline constexpr int kDustCount = 11;
inline constexpr int kFoamCount = 44;

// One bone-attached spot: its sprite and its fixed hit square (node units).
struct BathSpot {
    SkeletonSprite* sprite = nullptr;
    kite::Rect square;
};

// What the tools and the expressions share. Flags are indexed from 0 (spot 1 at 0).
struct BathState {
    int phase = 0;       // 0 soap, 1 shower, 2 towel, 3 finished
    int activeTool = 0;  // BathTool
    bool soapPromptDue = true;
    bool showerPromptDue = true;
    bool towelPromptDue = true;
    std::array<bool, kFoamCount> foamShown{};
    std::array<bool, kDustCount> dustCleared{};
    std::array<bool, kDropCount> dropShown{};
    bool duckReady = true;
    bool isHappy = false;
    bool isLoudCrying = false;
    uint32_t soapRubEffectId = 0;
    uint32_t showerEffectId = 0;
};

class BathView : public ActivityLayer {
public:
    BathView();
    static BathView* create();
    static kite::Scene* scene();

    const BathState& state() const { return state_; }
    // `expressionStep` is the framework's idle counter, `moodEffectId` its voice id.
    int expressionStep() const { return idleCounter(); }
    uint32_t moodEffectId() const { return voiceId(); }

    // --- expressions (timer and action targets) ---
    void IdealExpression();
    void Toolworkexpression();
    void CallingIdealexpression();
    void ToolCompletionExpression();
    void AfterShowerExpression();
    void SoundForSadidle();
    void LoudCryexpression();
    void LevelCompleteExpression();

    // --- small timer targets ---
    void stopSoapSound();
    void setTouch();
    void Poping();
    void fullscreenParticle();

    // --- elements ---
    const std::array<BathSpot, kDropCount>& drops() const { return drops_; }
    const std::array<BathSpot, kDustCount>& dust() const { return dust_; }
    const std::array<BathSpot, kFoamCount>& foam() const { return foam_; }
    // The tool's sprite in the panel and the one that follows the finger.
    kite::Sprite* panelTool(int tool) const;
    kite::Sprite* handTool(int tool) const;
    // The glowing hint hand of a tool.
    kite::Sprite* hintHand(int tool) const;
    kite::Sprite* duck() const { return duck_; }
    kite::Sprite* sprayProbe(int n) const { return n == 1 ? probe1_ : probe2_; }
    kite::ParticleSystem* showerSpray() const { return spray_; }
    // Probe n's 5 x 5 area in the layer's space.
    kite::Rect probeArea(int n) const;

protected:
    bool build() override;
    void touchBegan(kite::Vec2 point) override;
    void touchMoved(kite::Vec2 point) override;
    void touchEnded(kite::Vec2 point) override;
    void babyRecovers() override { CallingIdealexpression(); }

public:
    // One outcome of a mood loop's draw (defined with the loops' tables).
    struct MoodDraw;
    // Expression timers cancelled together: the four of the mood changes
    // (CallingIdealexpression, ToolCompletionExpression, Toolworkexpression,
    // AfterShowerExpression), those and LoudCryexpression, or all six with
    // LevelCompleteExpression.
    enum TimerGroup { kLoopTimers = 4, kLoopAndCryTimers = 5, kAllExpressionTimers = 6 };

private:
    void addBaby();
    void addSpots();
    void addElements();
    void runMoodLoop(const std::array<MoodDraw, 4>& draws, void (BathView::*loop)());
    void cancelTimers(TimerGroup group);

    void squeezeDuck();
    bool& promptDue(int tool);
    void pickUp(int tool);
    void putDown();
    void sendBack(int tool, bool dimmed);
    void unlock(int tool);
    void toolCompleteParticles();
    void praise();

    void moveSoap(kite::Vec2 point);
    void moveShower(kite::Vec2 point);
    void moveTowel(kite::Vec2 point);
    void completeSoapPhase();
    void completeShowerPhase();
    void completeTowelPhase();

    BathState state_;
    std::array<BathSpot, kDropCount> drops_{};
    std::array<BathSpot, kDustCount> dust_{};
    std::array<BathSpot, kFoamCount> foam_{};

    kite::Sprite* soapHint_ = nullptr;
    kite::Sprite* towelHint_ = nullptr;
    kite::Sprite* showerHint_ = nullptr;
    kite::Sprite* water_ = nullptr;
    kite::Sprite* duck_ = nullptr;
    kite::Sprite* soapPanel_ = nullptr;
    kite::Sprite* towelPanel_ = nullptr;
    kite::Sprite* showerPanel_ = nullptr;
    kite::Sprite* soapHand_ = nullptr;
    kite::Sprite* towelHand_ = nullptr;
    kite::Sprite* showerHand_ = nullptr;
    kite::Sprite* probe1_ = nullptr;
    kite::Sprite* probe2_ = nullptr;
    kite::ParticleSystem* spray_ = nullptr;
};

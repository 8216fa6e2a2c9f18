// CareView_Tindlewick.h - the care activity (activity 2): a poorly baby whose runny
// nose is wiped, whose nine sores get ointment, whose dirty diaper goes to the
// dustbin, whose bottom is powdered and who gets a clean diaper.
//
// Scene: the nursery, the tool panel on the right (tissue box, tube, diaper pack,
// powder tin), the dustbin at the bottom left, the baby skeleton ("care view.json"
// at 0.65 u) and the marks riding its bones (SkeletonSprite: two mucus drops and the
// nose hint; nine sores, creams and spot hints). Sores keep fixed 10 x 10 hit
// squares in design space. The settings panel sits on the left.
//
// Tools (CareView_tools.cpp): a tool is picked up by the touch that begins on it,
// follows the finger, acts on its target and goes home when the touch ends. Every
// finished step is celebrated by funparticalTube, then funRndmSound praises.
// The activity completes 5 s after a touch ends with the nose wiped, both powder
// spots done, the clean diaper on and all nine sores treated.
//
// Moods: four self-re-arming loops (funSadDirtyDiper, funSadWithoutDiper, funsed,
// funHappyClnDiper) drawn from tables. Instead of the framework's idle escalation
// the care scene has one crying timer: funcrying 25 s after the build and after
// every touch end while not crying, cancelled at every touch begin.
//
// Depends on: ActivityLayer.h (panel, back key, finale, voice channel),
// SkeletonSprite.h, layout.h, effects.h, audio/audio.h, core/actions.h, core/random.h,
// scene_registry.h (registered as "CareView_Tindlewick").
#pragma once

#include <array>

#include "framework/ActivityLayer.h"

class SkeletonSprite;

inline constexpr int kSoreCount = 9;
// The mucus drops, sores, creams and spot hints ride the baby at this absolute scale.
inline constexpr float kCareMarkScale = 1.5f;

// What the tools and the moods share, with the values of a new scene.
struct CareState {
    int tissueDone = 0;
    int tissueHeld = 0;
    int tubeState = 0;         // 0 in the panel, 1 in hand, 2 all sores treated
    int diaperState = 0;       // 0 dirty on, 1 none, 2 new one in hand, 3 clean on
    int powderHeld = 0;
    std::array<int, kSoreCount> spotHealed{};
    int dirtyDiaperState = 0;  // 0 on the baby, 1 dragged, 2 in the dustbin, 3 thrown away
    int wipeCounted = 0;
    std::array<int, 2> powderSpotDone{};  // left (564, 311), right (508, 301)
    int pendingToolComplete = -1;  // 9 tissue, 10 dustbin, 11/12 powder, 13 new diaper
    int oopsShown = 0;
    int noseRunny = 1;
    int wipePromptPlayed = 0;
    int ointmentPromptPlayed = 0;
    int powderPromptPlayed = 0;
    int diaperPromptStage = 0;  // 1 dustbin prompt, 2 change prompt, 3 new diaper on
    int isCrying = 0;
};

// One sore spot: its sore, cream and hint on the same bone, and its hit square.
struct CareSpot {
    SkeletonSprite* sore = nullptr;
    SkeletonSprite* cream = nullptr;
    SkeletonSprite* hint = nullptr;
    kite::Rect square;  // node units
};

class CareView_Tindlewick : public ActivityLayer {
public:
    CareView_Tindlewick();
    static CareView_Tindlewick* create();
    static kite::Scene* scene();

    const CareState& state() const { return state_; }

    // --- moods and crying (timer and action targets) ---
    void funSadDirtyDiper();
    void funSadWithoutDiper();
    void funsed();
    void funHappyClnDiper();
    void funcrying();
    void fullScreenParticle();
    void settouch();

    // --- tools (timer targets) ---
    void funparticalTube();
    void funRndmSound();
    void tissueMove();
    void funInjuHintTrue();
    void funInjuHintFalse();

    // --- elements ---
    const std::array<CareSpot, kSoreCount>& spots() const { return spots_; }
    const std::array<SkeletonSprite*, 2>& mucus() const { return mucus_; }
    SkeletonSprite* noseHint() const { return noseHint_; }
    kite::Sprite* tissueBox() const { return tissueBox_; }
    kite::Sprite* tube() const { return tube_; }
    kite::Sprite* diaperPack() const { return diaperPack_; }
    kite::Sprite* powderTin() const { return powderTin_; }
    kite::Sprite* dustbin() const { return dustbin_; }
    kite::Sprite* dustbinMouth() const { return dustbinMouth_; }
    kite::Sprite* tissueInHand() const { return tissueHand_; }
    kite::Sprite* openTube() const { return openTube_; }
    kite::Sprite* toolTip() const { return toolTip_; }
    kite::Sprite* powderHint(int side) const { return powderHints_[static_cast<size_t>(side)]; }
    kite::Sprite* powderMark(int side) const { return powderMarks_[static_cast<size_t>(side)]; }
    kite::Sprite* powderInHand() const { return powderHand_; }
    kite::Sprite* hintHand() const { return hintHand_; }
    kite::Sprite* dirtyDiaper() const { return dirtyDiaper_; }
    kite::Sprite* diaperSpot() const { return diaperSpot_; }
    kite::Sprite* flower(int i) const { return flowers_[static_cast<size_t>(i)]; }
    // The nose's 10 x 10 square, in node units.
    static kite::Rect noseSquare();

    // One outcome of a mood loop's draw and a whole loop (defined with the tables).
    struct MoodDraw;
    struct MoodLoop;

protected:
    bool build() override;
    void touchBegan(kite::Vec2 point) override;
    void touchMoved(kite::Vec2 point) override;
    void touchEnded(kite::Vec2 point) override;

private:
    void addPanelElements();
    void addBaby();
    void addBoneSprites();
    void addToolElements();
    // The nose hint's pulse: forever 0.5 s to 0.4 u, 0.5 s to 0.5 u.
    void pulseNoseHint();
    void runMoodLoop(const MoodLoop& loop, void (CareView_Tindlewick::*self)());
    // Stops the baby's actions, clears track 0 and resets it to the setup pose.
    void resetBaby();
    void armCrying();
    void recoverFromTouch();
    void checkCompletion();

    // --- tools (CareView_tools.cpp) ---
    bool toolInHand() const;
    // Hides the panel, stops every effect, clicks and speaks the tool's prompt once.
    void takeTool(int& promptPlayed, const char* prompt);
    void pickUpTissue();
    void pickUpTube();
    void tapDiaperPack();
    void pickUpPowder();
    void pickUpDirtyDiaper();
    void moveTissue(kite::Vec2 point);
    void moveTube(kite::Vec2 point);
    void moveNewDiaper(kite::Vec2 point);
    void moveDirtyDiaper(kite::Vec2 point);
    void movePowder(kite::Vec2 point);
    void treatSpot(size_t i);
    void powderSpot(int side);
    void putTissueBack();
    void putPowderBack();
    void sendTubeHome();
    void sendPackHome();
    void releaseDirtyDiaper();
    void throwDirtyDiaper();
    void closeDustbin();
    void runPackHint();
    void runBinHint();

    CareState state_;
    // The lone tap on the diaper pack switched touches off inside its own began
    // handler, so that touch's end (which arms the crying timer) never arrives;
    // settouch arms it instead.
    bool touchEndSwallowed_ = false;

    std::array<CareSpot, kSoreCount> spots_{};
    std::array<SkeletonSprite*, 2> mucus_{};
    SkeletonSprite* noseHint_ = nullptr;
    std::array<kite::Sprite*, 4> flowers_{};
    std::array<kite::Sprite*, 2> powderHints_{};
    std::array<kite::Sprite*, 2> powderMarks_{};

    kite::Sprite* tissueBox_ = nullptr;
    kite::Sprite* tube_ = nullptr;
    kite::Sprite* diaperPack_ = nullptr;
    kite::Sprite* powderTin_ = nullptr;
    kite::Sprite* dustbin_ = nullptr;
    kite::Sprite* dustbinMouth_ = nullptr;
    kite::Sprite* tissueHand_ = nullptr;
    kite::Sprite* openTube_ = nullptr;
    kite::Sprite* toolTip_ = nullptr;
    kite::Sprite* powderHand_ = nullptr;
    kite::Sprite* hintHand_ = nullptr;
    kite::Sprite* dirtyDiaper_ = nullptr;
    kite::Sprite* diaperSpot_ = nullptr;
};

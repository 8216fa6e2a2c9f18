// BathView_tools.cpp - the bath's tools: picking up, rubbing, spraying and wiping,
// the three phase completions, putting a tool back, the duck and the finale.
#include <algorithm>

#include "bath/BathView.h"
#include "utils/SkeletonSprite.h"
#include "audio/audio.h"
#include "core/actions.h"
#include "core/log.h"
#include "framework/effects.h"
#include "shell/globals.h"
#include "shell/layout.h"
#include "particles/particle_system.h"
#include "skeleton/skeleton_node.h"

namespace {

// Turns touches into washing progress. A touch picks up the tool that fits the current phase, and
// each move places it, tests its area against the spots' fixed squares, starts fades and sets
// flags in state_. The flags, not the pictures, decide when a phase is done, because the fades
// take time. The completion runs inside the move that meets the goal and clears activeTool, so the
// rest of the drag does nothing and the touch end has no tool to put down.
constexpr float kShowerMinX = 560;  // the held shower stops here going left
constexpr float kBackSeconds = 0.25f;
// Matches the flight home in sendBack: 0.25 s of movement plus the 0.01 s swap of pictures. A
// shorter block would let the child grab the tool while it is still flying.
constexpr float kTouchBlockSeconds = 0.26f;
constexpr float kRubSoundSeconds = 0.5f;
constexpr float kSpotFadeSeconds = 0.5f;
constexpr float kLoudCrySeconds = 20;
constexpr float kFinaleDelaySeconds = 3;

constexpr const char* kPraiseSparkle = "SFX_sparcle tap.mp3";
constexpr const char* kPraiseVoice = "gardenview good job .mp3";
constexpr const char* kToolParticles = "ToolComplateParticle.plist";

struct ToolInfo {
    const char* prompt;  // spoken at the first pick-up
    uint8_t dimmed;      // the panel picture's opacity once its phase is done
};

// Indexed by BathTool.
constexpr ToolInfo kTools[] = {
    {nullptr, 0},
    {"bath_apply the soap on baby .mp3", 200},
    {"bath_it's shower time .mp3", 180},
    {"bath_wipe the baby .mp3", 180},
};

// A design-unit offset from `p` in node units.
kite::Vec2 offsetBy(kite::Vec2 p, float dx, float dy) {
    return {p.x + POSX() * dx, p.y + POSY() * dy};
}

// A rectangle of w x h design units with its lower-left corner at `corner`.
kite::Rect area(kite::Vec2 corner, float w, float h) {
    return {corner, {POSX() * w, POSY() * h}};
}

// The node's opacity lags up to half a second behind the flag that is set next to the call.
void fadeTo(kite::Node* node, uint8_t opacity) {
    node->runAction(kite::FadeTo::create(kSpotFadeSeconds, opacity));
}

template <size_t N>
bool all(const std::array<bool, N>& flags) {
    return std::all_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

template <size_t N>
bool none(const std::array<bool, N>& flags) {
    return std::none_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

}  // namespace

// Converts the probe from the held shower's space, so the result depends on where the shower is
// now. moveShower must move the shower first and read the areas afterwards. The 5 x 5 size is in
// node units and is not scaled.
kite::Rect BathView::probeArea(int n) const {
    const kite::Sprite* probe = sprayProbe(n);
    return {showerHand_->convertToWorldSpace(probe->position()), {5, 5}};
}

// --- touch began ---

void BathView::touchBegan(kite::Vec2 point) {
    // While a squeeze is running duckReady is false, and a tap on the duck counts as a tap on
    // whatever else is there. A tap that does squeeze it will not also pick up the soap.
    const bool squeezed = state_.duckReady && hits(*duck_, point);
    if (squeezed) squeezeDuck();
    if (!squeezed && state_.phase == 0 && hits(*soapPanel_, point)) return pickUp(kSoap);
    if (state_.phase == 1 && hits(*showerPanel_, point)) return pickUp(kShower);
    if (state_.phase == 2 && hits(*towelPanel_, point)) return pickUp(kTowel);
    // Reached when no tool was picked up. Cancelling comes before arming because the cancelled
    // group includes the crying timer itself.
    if (state_.isLoudCrying) {
        state_.isLoudCrying = false;
        cancelTimers(kLoopAndCryTimers);
        CallingIdealexpression();
        scheduleOnce(&BathView::LoudCryexpression, kLoudCrySeconds);
    }
}

void BathView::squeezeDuck() {
    kite::audio().playEffect("duck toy.mp3");
    state_.duckReady = false;
    // Shrinks to half and grows back in 0.5 s each, so the duck is ready again after 1 s. The
    // rocking goes on meanwhile, since it changes only the rotation.
    duck_->runAction(kite::Sequence::create(
        kite::EaseElasticOut::create(kite::ScaleTo::create(0.5f, designScale(0.5f))),
        kite::EaseElasticOut::create(kite::ScaleTo::create(0.5f, designScale(1))),
        kite::CallFunc::create(this, &BathView::Poping)));
}

void BathView::Poping() { state_.duckReady = true; }

// Returns a reference so that pickUp can test the flag and clear it in place.
bool& BathView::promptDue(int tool) {
    switch (tool) {
    case kSoap: return state_.soapPromptDue;
    case kShower: return state_.showerPromptDue;
    default: return state_.towelPromptDue;
    }
}

void BathView::pickUp(int tool) {
    hideSettingPanel();
    // Zero means no rub sound is running, so the first foam square touched starts one.
    if (tool == kSoap) state_.soapRubEffectId = 0;
    // Must come before the tap sound, the prompt and the shower loop, or it would cut them off.
    kite::audio().stopAllEffects();
    kite::audio().playEffect("bathtap button.mp3");
    if (bool& due = promptDue(tool)) {
        due = false;
        kite::audio().playEffect(kTools[tool].prompt);
    }
    // This sound loops, so its id is kept for putDown and completeShowerPhase to stop it.
    if (tool == kShower) state_.showerEffectId = kite::audio().playEffect("LAtest_shower.m4a", true);
    cancelTimers(kLoopAndCryTimers);
    if (tool == kSoap) {
        baby()->stopAllActions();
        baby()->setSlotsToSetupPose();
    }
    Toolworkexpression();

    state_.activeTool = tool;
    panelTool(tool)->setOpacity(0);
    handTool(tool)->setOpacity(255);
    // Nothing sets this scale back, so the soap hint is gone after the first pick-up. The other
    // hints are hidden by opacity at the first move.
    if (tool == kSoap) soapHint_->setScale(0);
    if (tool == kShower) {
        // The same offset as in moveShower, so the spray does not jump when the finger starts to
        // move.
        spray_->setPosition(offsetBy(touchPoint(), -80, 100));
        spray_->resetSystem();
    }
    handTool(tool)->setPosition(touchPoint());
}

// --- touch moved ---

void BathView::touchMoved(kite::Vec2 point) {
    switch (state_.activeTool) {
    case kSoap: moveSoap(point); break;
    case kShower: moveShower(point); break;
    case kTowel: moveTowel(point); break;
    default: break;
    }
}

void BathView::moveSoap(kite::Vec2 point) {
    unschedule(&BathView::CallingIdealexpression);
    unschedule(&BathView::LoudCryexpression);
    soapHand_->setPosition(offsetBy(point, 0, 80));
    if (state_.phase != 0) return;
    soapHint_->setOpacity(0);

    // The area extends right and up from the soap's position. With the finger at (480, 600) in
    // design units the soap is at (480, 680) and covers 480 to 500 by 680 to 700, which meets the
    // foam square at (456, 684).
    const kite::Rect soap = area(soapHand_->position(), 20, 20);
    for (size_t i = 0; i < foam_.size(); ++i) {
        if (!soap.intersects(foam_[i].square)) continue;
        // Allows one rub sound at a time. stopSoapSound ends it after 0.5 s and sets the id to 0,
        // so rubbing on starts it again, even over foam that already shows.
        if (state_.soapRubEffectId == 0) {
            state_.soapRubEffectId = kite::audio().playEffect("bathsoap rub.mp3");
            scheduleOnce(&BathView::stopSoapSound, kRubSoundSeconds);
        }
        if (!state_.foamShown[i]) {
            kite::logLine("checking %d ", static_cast<int>(i + 1));
            fadeTo(foam_[i].sprite, 200);
            state_.foamShown[i] = true;
        }
    }
    for (size_t j = 0; j < dust_.size(); ++j) {
        if (!soap.intersects(dust_[j].square) || dust_[j].sprite->opacity() == 0) continue;
        fadeTo(dust_[j].sprite, 0);
        state_.dustCleared[j] = true;
    }
    if (all(state_.foamShown) && all(state_.dustCleared)) completeSoapPhase();
}

void BathView::moveShower(kite::Vec2 point) {
    // With the finger at x 500 the shower stays at 560 and the spray at 480, still 80 to its left;
    // the height keeps following the finger.
    if (point.x < POSX() * kShowerMinX) {
        showerHand_->setPosition(POSX() * kShowerMinX, point.y);
        spray_->setPosition(POSX() * 480, point.y + POSY() * 105);
    } else {
        showerHand_->setPosition(point);
        spray_->setPosition(offsetBy(point, -80, 100));
    }
    if (state_.phase != 1) return;
    showerHint_->setOpacity(0);
    kite::logLine("shower");

    const kite::Rect probe1 = probeArea(1);
    const kite::Rect probe2 = probeArea(2);
    for (size_t i = 0; i < foam_.size(); ++i) {
        if (probe1.intersects(foam_[i].square))
            kite::logLine("img_dummy");
        else if (probe2.intersects(foam_[i].square))
            kite::logLine("img_dummy2");
        else
            continue;
        // Either probe washes the foam away; which one it was affects only the log.
        fadeTo(foam_[i].sprite, 0);
        state_.foamShown[i] = false;
    }
    // The shower phase starts only after all dust is cleared, so this holds throughout it.
    if (all(state_.dustCleared)) {
        for (size_t k = 0; k < drops_.size(); ++k) {
            // A drop fades in once and then stays, however often the spray passes over it.
            if (state_.dropShown[k]) continue;
            const bool under1 = probe1.intersects(drops_[k].square);
            if (!under1 && !probe2.intersects(drops_[k].square)) continue;
            if (under1) kite::logLine("cclog of %d ", static_cast<int>(k + 1));
            fadeTo(drops_[k].sprite, 255);
            state_.dropShown[k] = true;
        }
    }
    // Both goals count: the spray has to wash off the foam and also reach every drop's square,
    // even where no foam is left.
    if (none(state_.foamShown) && all(state_.dropShown)) completeShowerPhase();
}

void BathView::moveTowel(kite::Vec2 point) {
    towelHand_->setPosition(offsetBy(point, 0, 80));
    if (state_.phase != 2) return;
    towelHint_->setOpacity(0);

    // The wiping area is set from the finger, not from the towel picture, which sits 80 above it.
    // A finger at (480, 600) wipes 480 to 530 by 630 to 680.
    const kite::Rect towel = area(offsetBy(point, 0, 30), 50, 50);
    for (size_t k = 0; k < drops_.size(); ++k) {
        if (!state_.dropShown[k] || !towel.intersects(drops_[k].square)) continue;
        const int number = static_cast<int>(k + 1);
        // Sounds for every second drop in table order: index 1 is number 2 and plays, index 2 is
        // number 3 and stays silent.
        if (number % 2 == 0) kite::audio().playEffect("latesttowel drag.mp3");
        kite::logLine("towel %d ", number);
        fadeTo(drops_[k].sprite, 0);
        state_.dropShown[k] = false;
    }
    // All drops were shown when this phase began, so none left means each one has been wiped.
    if (none(state_.dropShown)) completeTowelPhase();
}

// --- sending back and completing ---

void BathView::sendBack(int tool, bool dimmed) {
    kite::Sprite* panel = panelTool(tool);
    // The held picture flies to the panel and vanishes just as the panel picture, after the same
    // 0.25 s wait, appears in its place.
    handTool(tool)->runAction(kite::Sequence::create(
        kite::MoveTo::create(kBackSeconds, panel->position()), kite::FadeTo::create(0.01f, 0)));
    std::vector<kite::Action*> steps = {kite::DelayTime::create(kBackSeconds),
                                        kite::FadeTo::create(0.01f, 255)};
    // A finished tool first shows at full opacity and dims about 0.36 s after it was released.
    if (dimmed) {
        steps.push_back(kite::DelayTime::create(0.1f));
        steps.push_back(kite::FadeTo::create(0, kTools[tool].dimmed));
    }
    panel->runAction(kite::Sequence::create(steps));
}

// The next tool lights up and its hint hand shows after 0.5 s.
void BathView::unlock(int tool) {
    // Only the look changes here; touchBegan decides by the phase whether the tool can be taken.
    panelTool(tool)->setOpacity(255);
    hintHand(tool)->runAction(
        kite::Sequence::create(kite::DelayTime::create(0.5f), kite::FadeTo::create(0, 255)));
}

void BathView::toolCompleteParticles() {
    spawnParticles(*this, kToolParticles, designPoint(488, 560), 5000);
}

void BathView::praise() {
    kite::audio().playEffect(kPraiseSparkle);
    kite::audio().playEffect(kPraiseVoice);
}

void BathView::completeSoapPhase() {
    cancelTimers(kAllExpressionTimers);
    ToolCompletionExpression();
    state_.phase = 1;
    kite::audio().stopEffect(state_.soapRubEffectId);
    state_.activeTool = kNoTool;
    sendBack(kSoap, true);
    toolCompleteParticles();
    praise();
    showSettingPanel();
    unlock(kShower);
}

void BathView::completeShowerPhase() {
    // AfterShowerExpression and the crying arm timers from this same group, so the cancelling has
    // to come before them.
    cancelTimers(kAllExpressionTimers);
    state_.phase = 2;
    state_.activeTool = kNoTool;
    spray_->stopSystem();
    sendBack(kShower, true);
    toolCompleteParticles();
    kite::audio().stopEffect(state_.showerEffectId);
    praise();
    showSettingPanel();
    AfterShowerExpression();
    scheduleOnce(&BathView::LoudCryexpression, kLoudCrySeconds);
    unlock(kTowel);
}

void BathView::completeTowelPhase() {
    state_.activeTool = kNoTool;
    // Phase 3 matches no tool in touchBegan, so nothing can be picked up after this.
    state_.phase = 3;
    sendBack(kTowel, true);
    cancelTimers(kAllExpressionTimers);
    LevelCompleteExpression();
    state_.isHappy = true;
    toolCompleteParticles();
    kite::audio().stopAllEffects();
    scheduleOnce(&BathView::fullscreenParticle, kFinaleDelaySeconds);
    praise();
    kite::audio().playEffect("final happy.mp3");
    showSettingPanel();
}

void BathView::fullscreenParticle() {
    playFinale();
    markLevelDone();
}

// --- touch ended ---

void BathView::touchEnded(kite::Vec2 point) {
    kite::logLine("============================================");
    kite::logLine("touch ended x %.2f y %.2f", point.x / POSX(), point.y / POSY());
    putDown();
    startIdleTimer();
}

void BathView::putDown() {
    const int tool = state_.activeTool;
    // Also the way out when the phase was completed during the drag and the tool has already been
    // sent back.
    if (tool == kNoTool) return;
    showSettingPanel();
    if (tool == kSoap) kite::audio().stopEffect(state_.soapRubEffectId);
    if (tool == kShower) kite::audio().stopEffect(state_.showerEffectId);
    if (tool != kTowel) cancelTimers(kAllExpressionTimers);
    // Replaces the tool-work loop with the idle one by stopping the skeleton's actions.
    CallingIdealexpression();
    state_.activeTool = kNoTool;
    if (tool == kShower) spray_->stopSystem();
    // The phase is unfinished, so the tool returns undimmed. The spot flags are kept, and the next
    // pick-up continues from there.
    sendBack(tool, false);
    setTouchEnabled(false);
    scheduleOnce(&BathView::setTouch, kTouchBlockSeconds);
}

void BathView::setTouch() { setTouchEnabled(true); }

void BathView::stopSoapSound() {
    kite::audio().stopEffect(state_.soapRubEffectId);
    state_.soapRubEffectId = 0;
}

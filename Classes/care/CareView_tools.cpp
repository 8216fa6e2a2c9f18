// CareView_tools.cpp - the care activity's tools: the tissue on the runny nose, the
// ointment tube on the nine sores, the dirty diaper into the dustbin, the new diaper
// from the pack, the powder on two spots; the tool-complete celebration and praise.
#include "audio/audio.h"
#include "care/CareView_Tindlewick.h"
#include "core/actions.h"
#include "core/log.h"
#include "core/random.h"
#include "framework/effects.h"
#include "shell/layout.h"
#include "skeleton/skeleton_node.h"
#include "utils/SkeletonSprite.h"

namespace {

constexpr const char* kTap = "tap button.mp3";
constexpr const char* kDiaperTap = "diaper tap.mp3";
constexpr const char* kSparkle = "SFX_sparcle tap.mp3";

// These homes repeat the design positions that addPanelElements and addToolElements give the same
// pictures, so a moved panel picture needs both places changed.
constexpr kite::Vec2 kTissueHome{951, 625};
constexpr kite::Vec2 kTubeHome{942, 480};
constexpr kite::Vec2 kPackHome{950, 355};
constexpr kite::Vec2 kPowderHome{947, 232};
constexpr kite::Vec2 kDirtyDiaperHome{539, 233};
constexpr kite::Vec2 kHandAtPack{941, 353};
constexpr kite::Vec2 kHandAtBaby{532, 210};

constexpr float kHeldAbove = 80;  // tissue and diapers are drawn this far above the finger
// Each half of moveHome takes this long, so a held tool is gone after 0.2 s, which is the wait
// reappear uses before the panel picture grows back.
constexpr float kHomeSeconds = 0.1f;

// Sore spots 0-3 and 8 heal 3 s after the cream, 4-7 after 1 s.
constexpr std::array<float, kSoreCount> kHealDelays = {3, 3, 3, 3, 1, 1, 1, 1, 3};

// The spoken praise after a finished step, by lrand48() % 7 (6: silence).
constexpr std::array<const char*, 7> kPraise = {
    "thank you so much .mp3", "that's correct.mp3", "very good.mp3", "that's right.mp3",
    "good 1.mp3",             "marvelous.mp3",      nullptr};

kite::Vec2 above(kite::Vec2 p) { return {p.x, p.y + POSY() * kHeldAbove}; }
// Unlike above(), dx and dy are subtracted in node units, without the POSX and POSY factors.
kite::Vec2 rawOffset(kite::Vec2 p, float dx, float dy) { return {p.x - dx, p.y - dy}; }
kite::Vec2 at(kite::Vec2 design) { return designPoint(design.x, design.y); }

bool touching(const kite::Node& a, const kite::Node& b) {
    return a.boundingBox().intersects(b.boundingBox());
}

// Back to the panel: move to `home` in 0.1 s, then scale to `u` design units in 0.1 s.
void moveHome(kite::Node* node, kite::Vec2 home, float u) {
    node->runAction(kite::Sequence::create(kite::MoveTo::create(kHomeSeconds, at(home)),
                                           kite::ScaleTo::create(kHomeSeconds, designScale(u))));
}

// A panel picture comes back: wait 0.2 s, then scale to 1 u in 0.1 s.
void reappear(kite::Node* node) {
    node->runAction(kite::Sequence::create(kite::DelayTime::create(0.2f),
                                           kite::ScaleTo::create(kHomeSeconds, designScale(1))));
}

// The hint hand shows the way twice: appear at its start, glide to `to` in 0.75 s,
// vanish and jump back to `back`; it is put away 3 s after it starts.
void glideTwice(kite::Node* hand, kite::Vec2 to, kite::Vec2 back) {
    // The two passes take 2 x 0.75 s = 1.5 s, since the scale and place steps are instant. The
    // move ends at `to`, so the final Place is what lets the second pass start from `back`.
    hand->runAction(kite::Repeat::create(
        kite::Sequence::create(kite::ScaleTo::create(0, designScale(0.6f)),
                               kite::MoveTo::create(0.75f, at(to)), kite::ScaleTo::create(0, 0),
                               kite::Place::create(at(back))),
        2));
    // This second action also keeps the hand's count of running actions above zero for the full 3
    // s, and touchBegan ignores the diaper pack during that time.
    hand->runAction(
        kite::Sequence::create(kite::DelayTime::create(3), kite::ScaleTo::create(0, 0)));
}

template <size_t N>
bool allOnes(const std::array<int, N>& flags) {
    for (int f : flags)
        if (f != 1) return false;
    return true;
}

}  // namespace

// --- touch began ---

bool CareView_Tindlewick::toolInHand() const {
    // Covers the three tools with a held flag. The diapers are tracked by diaperState and
    // dirtyDiaperState and do not count here.
    return state_.tubeState == 1 || state_.tissueHeld == 1 || state_.powderHeld == 1;
}

// Turns a touch into a state change: a pick-up sets a flag in state_, touchMoved drags whatever
// the flags name, and touchEnded clears them and sends the tool home. The tests are separate ifs,
// so their order matters: a tool taken by an earlier test sets its flag at once and blocks the
// later tools that check it.
void CareView_Tindlewick::touchBegan(kite::Vec2 point) {
    recoverFromTouch();
    CareState& s = state_;
    if (hits(*tissueBox_, point) && s.tubeState != 1 && s.powderHeld != 1) pickUpTissue();
    if (hits(*tube_, point) && s.tissueHeld != 1 && s.powderHeld != 1 && s.tubeState != 2)
        pickUpTube();
    // The pack answers only while the hint hand is idle. After a throw the hand runs for 3 s, so
    // the new diaper can be picked up only after that.
    if (hits(*diaperPack_, point) && !toolInHand() && s.diaperState != 3 &&
        hintHand_->numberOfRunningActions() == 0)
        tapDiaperPack();
    if (hits(*powderTin_, point) && s.tubeState != 1 && s.tissueHeld != 1 &&
        !allOnes(s.powderSpotDone))
        pickUpPowder();
    // diaperSpot_ is created hidden and serves as the hit area of the diaper on the baby.
    // moveDirtyDiaper scales it to 0 and releaseDirtyDiaper restores it.
    if (hits(*diaperSpot_, point) && s.diaperState != 1) pickUpDirtyDiaper();
}

// promptPlayed refers to a field of state_, so each prompt is spoken once until build resets the
// state. Effects are stopped before the click and the prompt start, otherwise they would be cut
// off too.
void CareView_Tindlewick::takeTool(int& promptPlayed, const char* prompt) {
    hideSettingPanel();
    kite::audio().stopAllEffects();
    kite::audio().playEffect(kTap);
    if (promptPlayed == 0) {
        kite::audio().playEffect(prompt);
        promptPlayed = 1;
    }
}

// Only sets the held flag and reveals the nose hint. The tissue in the hand has scale 0 until the
// first moveTissue call, so a tap without movement shows no tissue.
void CareView_Tindlewick::pickUpTissue() {
    takeTool(state_.wipePromptPlayed, "wipe the mucas.mp3");
    funInjuHintFalse();
    state_.tissueHeld = 1;
    noseHint_->setOpacity(255);
}

void CareView_Tindlewick::pickUpTube() {
    takeTool(state_.ointmentPromptPlayed, "apply the ointment .mp3");
    // Must be set before funInjuHintTrue, which returns at once unless tubeState is 1.
    state_.tubeState = 1;
    funInjuHintTrue();
}

void CareView_Tindlewick::tapDiaperPack() {
    kite::audio().stopAllEffects();
    kite::audio().playEffect(kDiaperTap);
    funInjuHintFalse();
    if (state_.diaperState == 1) {
        // The new diaper is picked up. Touches stay on: this very touch drags it.
        hideSettingPanel();
        scheduleOnce(&CareView_Tindlewick::settouch, 0.5f);
        // The hint is stopped by the first moveNewDiaper call. After a plain tap it plays on, and
        // touchEnded puts diaperState back from 2 to 1.
        runPackHint();
        state_.diaperState = 2;
        return;
    }
    // The dirty diaper is still on: the hand shows it goes to the dustbin first.
    setTouchEnabled(false);
    // Set before settouch runs, which reads it 0.5 s later to decide whether to arm the crying
    // timer.
    touchEndSwallowed_ = true;
    scheduleOnce(&CareView_Tindlewick::settouch, 0.5f);
    runBinHint();
}

void CareView_Tindlewick::runPackHint() {
    // Clears what is left of an earlier hint, whose delayed shrink would otherwise hide the hand
    // in the middle of the new one.
    hintHand_->stopAllActions();
    hintHand_->setVisible(true);
    hintHand_->setPosition(at(kHandAtPack));
    glideTwice(hintHand_, {536, 226}, kHandAtPack);
}

// Sets no start position: the hand is still where it was created, or at kHandAtBaby, where an
// earlier bin hint or pickUpDirtyDiaper left it. The idle test in touchBegan makes a
// stopAllActions unnecessary.
void CareView_Tindlewick::runBinHint() {
    hintHand_->setVisible(true);
    glideTwice(hintHand_, {90, 210}, kHandAtBaby);
}

void CareView_Tindlewick::pickUpPowder() {
    takeTool(state_.powderPromptPlayed, "apply the powder .mp3");
    funInjuHintFalse();
    state_.powderHeld = 1;
    // Both hints are made visible, but a powdered spot stays unseen because powderSpot stopped its
    // pulse and left it at scale 0.
    for (kite::Sprite* hint : powderHints_) hint->setVisible(true);
}

void CareView_Tindlewick::pickUpDirtyDiaper() {
    hintHand_->setScale(0);
    hintHand_->stopAllActions();
    // Leaves the interrupted hand at the baby, where the next runBinHint expects it to start.
    hintHand_->setPosition(at(kHandAtBaby));
    hideSettingPanel();
    kite::audio().stopAllEffects();
    kite::audio().playEffect(kDiaperTap);
    // Stage 0 to 1 happens on the first pick-up only, so a diaper that is dropped and lifted again
    // does not repeat the prompt.
    if (state_.diaperPromptStage == 0) {
        kite::audio().playEffect("throw the diaper in dust bin .mp3");
        state_.diaperPromptStage = 1;
    }
    // From here touchMoved drags the diaper, and touchEnded returns it to the baby unless
    // moveDirtyDiaper has raised the state to 2.
    state_.dirtyDiaperState = 1;
    dirtyDiaper_->setScale(designScale(0.83f));
    for (kite::Sprite* f : flowers_) f->setVisible(true);
    kite::SkeletonNode* rig = baby();
    rig->clearTrack(0);
    rig->setSlotsToSetupPose();
    rig->setAnimation(0, "Sad idle_(without dyper)", true);
    dustbinMouth_->setVisible(true);
    dustbin_->setTexture("CAREopen-dustbeen.png");
}

// --- touch moved ---

void CareView_Tindlewick::touchMoved(kite::Vec2 point) {
    if (state_.tissueHeld == 1) moveTissue(point);
    if (state_.tubeState == 1) moveTube(point);
    if (state_.diaperState == 2) moveNewDiaper(point);
    if (state_.dirtyDiaperState == 1) moveDirtyDiaper(point);
    if (state_.powderHeld == 1) movePowder(point);
    // The logged numbers are the touch point, not the POSX and POSY scale factors.
    kite::logLine(" POSX --> %3.0f , POSY-->%3.0f  ", point.x, point.y);
}

void CareView_Tindlewick::moveTissue(kite::Vec2 point) {
    // Position and scale are set before the nose test because it uses the bounding box of the
    // drawn tissue, which is 80 design units above the finger.
    tissueHand_->setPosition(above(point));
    tissueHand_->setScale(designScale(1));
    reorderChild(tissueHand_, 2);
    tissueBox_->setScale(0);
    if (!tissueHand_->boundingBox().intersects(noseSquare())) return;
    CareState& s = state_;
    // wipeCounted limits the count to one per pick-up and is cleared by putTissueBack. noseRunny
    // blocks further counts until tissueMove makes the nose run again. The steps below this block
    // run on every move that touches the nose, counted or not.
    if (s.wipeCounted == 0 && s.noseRunny == 1) {
        s.wipeCounted = 1;
        kite::audio().playEffect("tissue paper.mp3");
        s.pendingToolComplete = 9;
        scheduleOnce(&CareView_Tindlewick::funparticalTube, 1);
        s.noseRunny = 0;
        s.tissueDone = 1;
    }
    for (SkeletonSprite* drop : mucus_)
        drop->runAction(
            kite::Sequence::create(kite::DelayTime::create(0.2f), kite::ScaleTo::create(0.5f, 0)));
    noseHint_->setScale(0);
    // The pulse runs forever and would scale the hint up again if it were left running.
    noseHint_->stopAllActions();
    // Has an effect only if the tube is in hand by then, since funInjuHintTrue checks tubeState.
    scheduleOnce(&CareView_Tindlewick::funInjuHintTrue, 3);
    scheduleOnce(&CareView_Tindlewick::tissueMove, 16);
}

// The small hidden toolTip_ is the probe that treats sores, so the large tube picture can cover
// several squares without treating them all. It keeps its own scale and only follows the finger.
void CareView_Tindlewick::moveTube(kite::Vec2 point) {
    openTube_->setPosition(rawOffset(point, 140, 80));
    openTube_->setScale(designScale(1));
    toolTip_->setPosition(rawOffset(point, 140, 80));
    tube_->setScale(0);
    const kite::Rect tip = toolTip_->boundingBox();
    for (size_t i = 0; i < spots_.size(); ++i) {
        if (state_.spotHealed[i] == 0 && tip.intersects(spots_[i].square)) {
            treatSpot(i);
            // At most one sore is treated per move event. Where two squares lie under the tip, the
            // lower index goes first and the other waits for the next move.
            break;
        }
    }
    if (!allOnes(state_.spotHealed)) return;
    // State 2 is final: touchMoved stops calling moveTube and touchBegan refuses the tube.
    // touchEnded sends home only a tube in state 1, so the return has to start here.
    state_.tubeState = 2;
    tube_->setOpacity(150);
    sendTubeHome();
    // No pendingToolComplete is set for the tube. funparticalTube finds its place from all nine
    // spotHealed flags instead.
    scheduleOnce(&CareView_Tindlewick::funparticalTube, 4);
}

// Shows the cream at once, then fades and shrinks cream and sore together. Spot 0 waits 3 s and
// needs 1 s + 1 s more, so it is gone after 5 s; spot 4 waits 1 s and is gone after 3 s.
void CareView_Tindlewick::treatSpot(size_t i) {
    kite::audio().playEffect("cream.mp3");
    spots_[i].hint->setVisible(false);
    spots_[i].cream->setVisible(true);
    for (kite::Node* mark : {static_cast<kite::Node*>(spots_[i].cream),
                             static_cast<kite::Node*>(spots_[i].sore)}) {
        mark->runAction(kite::Sequence::create(
            kite::DelayTime::create(kHealDelays[i]),
            kite::Spawn::create(kite::FadeTo::create(1, 200),
                                kite::ScaleTo::create(1, designScale(0.5f))),
            kite::Spawn::create(kite::FadeTo::create(1, 150), kite::ScaleTo::create(1, 0))));
    }
    // Set at the touch, not when the sore has faded, so the next move event does not start the
    // same actions again.
    state_.spotHealed[i] = 1;
}

void CareView_Tindlewick::moveNewDiaper(kite::Vec2 point) {
    hintHand_->stopAllActions();
    hintHand_->setVisible(false);
    reorderChild(diaperPack_, 2);
    diaperPack_->setPosition(above(point));
    // The second flower marks where the diaper belongs. The flowers are shown when the dirty
    // diaper is lifted and stay until this step hides them.
    if (!touching(*diaperPack_, *flowers_[1])) return;
    CareState& s = state_;
    diaperPack_->setOpacity(150);
    s.pendingToolComplete = 13;
    scheduleOnce(&CareView_Tindlewick::funparticalTube, 1);
    // funcrying does nothing while the stage is 2, so leaving that stage lets the baby cry again.
    s.diaperPromptStage = 3;
    kite::audio().playEffect("diaper new fit.mp3");
    for (kite::Sprite* f : flowers_) f->setVisible(false);
    // With all sores treated the baby turns happy: a blink is played and queued, the happy loop
    // starts after 4 s and funsed follows at 15 s unless a new touch cancels it. With sores left,
    // the sad loop starts at once.
    if (allOnes(s.spotHealed)) {
        stopVoice();
        resetBaby();
        baby()->setAnimation(0, "happy_idle_eyeblink", false);
        baby()->addAnimation(0, "happy_idle_eyeblink", false);
        scheduleOnce(&CareView_Tindlewick::funHappyClnDiper, 4);
        scheduleOnce(&CareView_Tindlewick::funsed, 15);
    } else {
        funsed();
    }
    diaperPack_->setPosition(at(kPackHome));
    // Ends the drag in touchMoved and is one of the conditions of checkCompletion.
    s.diaperState = 3;
}

void CareView_Tindlewick::moveDirtyDiaper(kite::Vec2 point) {
    diaperSpot_->setScale(0);
    dirtyDiaper_->setPosition(above(point));
    CareState& s = state_;
    // Runs on the first move of each drag only. The voice loops until releaseDirtyDiaper or
    // throwDirtyDiaper stops it, and a release clears the flag for the next drag.
    if (s.oopsShown == 0) {
        playVoice("eyeball_rotation_ooppss.mp3", true);
        resetBaby();
        baby()->setAnimation(0, "Sad idle_eyeblink_(without dyper)", true);
        s.oopsShown = 1;
    }
    if (!touching(*dirtyDiaper_, *dustbinMouth_)) return;
    s.pendingToolComplete = 10;
    scheduleOnce(&CareView_Tindlewick::funparticalTube, 1);
    kite::audio().stopAllEffects();
    kite::audio().playEffect("latestdiaper in dustbin.mp3");
    if (s.diaperPromptStage == 1) {
        kite::audio().playEffect("change the diaper.mp3");
        s.diaperPromptStage = 2;
    }
    dirtyDiaper_->runAction(kite::Spawn::create(kite::ScaleTo::create(0.3f, designScale(0.3f)),
                                                kite::MoveTo::create(0.1f, designPoint(81, 177))));
    // Stops the finger from moving the diaper, so the drop into the bin can play out. The rest
    // waits for touchEnded, which calls throwDirtyDiaper for this state.
    s.dirtyDiaperState = 2;
}

void CareView_Tindlewick::movePowder(kite::Vec2 point) {
    powderHand_->setPosition(rawOffset(point, 70, 40));
    powderHand_->setScale(designScale(1));
    reorderChild(powderHand_, 2);
    toolTip_->setPosition(rawOffset(point, 150, 100));
    powderTin_->setScale(0);
    // There is no break, so one move event can powder both spots if the probe overlaps both hints.
    for (int side = 0; side < 2; ++side) {
        if (state_.powderSpotDone[static_cast<size_t>(side)] == 0 &&
            touching(*toolTip_, *powderHints_[static_cast<size_t>(side)]))
            powderSpot(side);
    }
}

void CareView_Tindlewick::powderSpot(int side) {
    const size_t i = static_cast<size_t>(side);
    state_.powderSpotDone[i] = 1;
    kite::audio().playEffect("powder shake.mp3");
    state_.pendingToolComplete = side == 0 ? 11 : 12;
    scheduleOnce(&CareView_Tindlewick::funparticalTube, side == 0 ? 1.0f : 0.5f);
    kite::Node* puff =
        spawnParticles(*this, "powder_particle.plist", powderHints_[i]->position(), 0);
    puff->setScale(designScale(0.5f));
    puff->runAction(
        kite::Sequence::create(kite::DelayTime::create(1), kite::ScaleTo::create(0.5f, 0)));
    // The endless pulse must stop first, or its next step would undo the scale of 0.
    powderHints_[i]->stopAllActions();
    powderHints_[i]->setScale(0);
    // The mark starts at scale 0, so the first fade is unseen. It then grows, brightens, dims and
    // vanishes, 0.1 + 4 x 0.5 = 2.1 s in all; only powderSpotDone remembers the spot.
    powderMarks_[i]->runAction(kite::Sequence::create(
        kite::FadeTo::create(0.1f, 150), kite::ScaleTo::create(0.5f, designScale(1)),
        kite::FadeTo::create(0.5f, 255), kite::FadeTo::create(0.5f, 150),
        kite::FadeTo::create(0.5f, 0)));
}

// --- touch ended ---

void CareView_Tindlewick::touchEnded(kite::Vec2 point) {
    (void)point;
    CareState& s = state_;
    if (s.isCrying == 0) armCrying();
    // This end did arrive and has armed the timer if needed, so a pending settouch must not arm it
    // again.
    touchEndSwallowed_ = false;
    kite::logLine("cry : %d", s.isCrying);
    if (s.tissueHeld == 1) {
        showSettingPanel();
        noseHint_->setOpacity(0);
        putTissueBack();
    }
    // The tube branch is not lost when this one is taken: with all sores treated, moveTube has
    // already set tubeState to 2 and sent the tube home.
    if (allOnes(s.spotHealed) && s.diaperState == 3) {
        scheduleOnce(&CareView_Tindlewick::funsed, 15);
    } else if (s.tubeState == 1) {
        showSettingPanel();
        funInjuHintFalse();
        sendTubeHome();
        s.tubeState = 0;
    }
    if (s.powderHeld == 1) {
        showSettingPanel();
        putPowderBack();
    }
    if (allOnes(s.powderSpotDone)) {
        showSettingPanel();
        powderTin_->setOpacity(150);
    }
    if (s.dirtyDiaperState == 1) releaseDirtyDiaper();
    else if (s.dirtyDiaperState == 2) throwDirtyDiaper();
    if (s.diaperState == 3) {
        showSettingPanel();
        sendPackHome();
    }
    // The new diaper was let go short of the baby. Back in state 1, it can be picked up again from
    // the pack.
    if (s.diaperState == 2) {
        showSettingPanel();
        s.diaperState = 1;
        sendPackHome();
    }
    // The sores are not tested here but in fullScreenParticle 5 s later, so a last sore treated
    // during that delay still counts.
    checkCompletion();
    kite::logLine("diper : %d", s.diaperState);
}

// Called at touch end and also by funparticalTube 1 s after a counted wipe, which takes the tissue
// away even from a finger that is still down. The touch end then finds tissueHeld at 0 and skips
// it.
void CareView_Tindlewick::putTissueBack() {
    reappear(tissueBox_);
    moveHome(tissueHand_, kTissueHome, 0);
    state_.tissueHeld = 0;
    state_.wipeCounted = 0;
}

void CareView_Tindlewick::putPowderBack() {
    reappear(powderTin_);
    moveHome(powderHand_, kPowderHome, 0);
    for (kite::Sprite* hint : powderHints_) hint->setVisible(false);
    state_.powderHeld = 0;
}

void CareView_Tindlewick::sendTubeHome() {
    moveHome(tube_, kTubeHome, 1);
    moveHome(openTube_, kTubeHome, 0);
}

// The pack picture itself is dragged, with no separate sprite for the hand, so it only moves and
// needs no scaling.
void CareView_Tindlewick::sendPackHome() {
    diaperPack_->runAction(kite::Sequence::create(kite::DelayTime::create(0.1f),
                                                  kite::MoveTo::create(0.1f, at(kPackHome))));
}

void CareView_Tindlewick::closeDustbin() {
    dustbinMouth_->setVisible(false);
    dustbin_->setTexture("CAREdust-been.png");
}

// Let go short of the dustbin: the dirty diaper goes back on the baby.
void CareView_Tindlewick::releaseDirtyDiaper() {
    showSettingPanel();
    stopVoice();
    resetBaby();
    baby()->setAnimation(0, "Sad idle_eyeblink_(dirty dyper)", true);
    state_.oopsShown = 0;
    // Runs on the baby rather than as a scene timer, so the stopAllActions in resetBaby cancels it
    // when another mood takes over.
    baby()->runAction(kite::Sequence::create(
        kite::DelayTime::create(2.5f),
        kite::CallFunc::create(this, &CareView_Tindlewick::funSadDirtyDiper)));
    diaperSpot_->runAction(kite::Sequence::create(
        kite::DelayTime::create(0), kite::ScaleTo::create(0.1f, designScale(0.7f))));
    state_.dirtyDiaperState = 0;
    // Shrinks before it moves, so the diaper is not seen travelling back.
    dirtyDiaper_->runAction(kite::Sequence::create(
        kite::ScaleTo::create(0.1f, 0), kite::MoveTo::create(0.1f, at(kDirtyDiaperHome))));
    for (kite::Sprite* f : flowers_) f->setVisible(false);
    closeDustbin();
}

// Dropped into the dustbin: it stays there, and the hand shows the new diaper.
void CareView_Tindlewick::throwDirtyDiaper() {
    showSettingPanel();
    setTouchEnabled(false);
    scheduleOnce(&CareView_Tindlewick::settouch, 1.5f);
    stopVoice();
    resetBaby();
    baby()->setAnimation(0, "Sad idle_eyeblink_(without dyper)", false);
    baby()->runAction(kite::Sequence::create(
        kite::DelayTime::create(2.2f),
        kite::CallFunc::create(this, &CareView_Tindlewick::funSadWithoutDiper)));
    closeDustbin();
    // Puts the diaper behind the scene's elements at z 0, the dustbin among them.
    reorderChild(dirtyDiaper_, -1);
    diaperSpot_->setScale(0);
    runPackHint();
    // State 1 makes the next tap on the pack pick up the new diaper, and dirtyDiaperState 3 keeps
    // later moves and touch ends away from the old one.
    state_.diaperState = 1;
    state_.dirtyDiaperState = 3;
}

// --- celebrations ---

void CareView_Tindlewick::funparticalTube() {
    showSettingPanel();
    kite::audio().playEffect(kSparkle);
    CareState& s = state_;
    kite::Vec2 where{};
    if (allOnes(s.spotHealed)) {
        where = {545, 463};
        sendTubeHome();
    }
    switch (s.pendingToolComplete) {
    case 9:
        where = {545, 463};
        putTissueBack();
        break;
    case 10: where = {87, 225}; break;
    case 11:
    case 12:
        where = {540, 309};
        // After the first spot the tin stays in hand for the second. With both done it goes home,
        // even if the finger is still down.
        if (allOnes(s.powderSpotDone)) {
            powderTin_->setOpacity(150);
            putPowderBack();
        }
        break;
    case 13: where = {541, 226}; break;
    default: break;
    }
    spawnParticles(*this, "ToolComplateParticle.plist", at(where), 0);
    // Cleared so that a later tube celebration does not reuse this step's place.
    s.pendingToolComplete = -1;
    scheduleOnce(&CareView_Tindlewick::funRndmSound, 0.5f);
    setTouchEnabled(true);
}

void CareView_Tindlewick::funRndmSound() {
    // The bound comes from the table's size, so adding a praise line widens the draw by itself.
    // The nullptr entry gives silence.
    const long r = kite::random().uniform48(static_cast<long>(kPraise.size()));
    if (const char* praise = kPraise[static_cast<size_t>(r)]) kite::audio().playEffect(praise);
}

// The nose runs again. The drops come back at the size they started with, and a
// shrink still running from a late wipe is stopped first so they do stay.
void CareView_Tindlewick::tissueMove() {
    // tissueDone keeps its value, so a nose that runs again does not take back the progress
    // towards completion.
    state_.noseRunny = 1;
    showSettingPanel();
    // moveTissue stopped the pulse and left the hint at scale 0. Restarting it brings the size
    // back, while opacity 0 keeps it unseen until the next pickUpTissue.
    pulseNoseHint();
    noseHint_->setOpacity(0);
    for (SkeletonSprite* drop : mucus_) {
        drop->stopAllActions();
        drop->setScale(kCareMarkScale);
    }
}

void CareView_Tindlewick::funInjuHintTrue() {
    // moveTissue also calls this from a timer, when the tube may be back in the panel and the
    // hints must stay hidden.
    if (state_.tubeState != 1) return;
    for (size_t i = 0; i < spots_.size(); ++i) spots_[i].hint->setVisible(state_.spotHealed[i] == 0);
}

void CareView_Tindlewick::funInjuHintFalse() {
    for (CareSpot& spot : spots_) spot.hint->setVisible(false);
}

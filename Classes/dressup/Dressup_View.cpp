// Dressup_View.cpp - the dress-up baby's face overlay: its groups and parts, the
// blink, the breathing and the eyes that follow the finger.
#include "dressup/Dressup_View.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/actions.h"
#include "core/frame_animation.h"
#include "core/layer.h"
#include "core/log.h"
#include "shell/layout.h"

namespace {

struct PartPlace {
    const char* picture;
    float x, y;  // rest position in the face group
    // Draw order within the face group: ears, eye whites and eyeballs take -1 to lie behind the
    // face picture and lids at 0.
    int z;
};

// Indexed by FacePart.
constexpr std::array<PartPlace, kFacePartCount> kParts = {{
    {"Baby_dressup_face_crop.png", 178, 124, 0},
    {"Dressup_Default_Hair.png", 176, 343, 0},
    {"Baby_dressup_left_ear.png", -14, 109, -1},
    {"Baby_dressup_right_ear.png", 370, 105, -1},
    {"Baby_dressup_L_eyeshadow.png", 92, 135, 0},
    {"Baby_dressup_R_eyeshadow.png", 278, 126, 0},
    {"Baby_dressup_L_eyebrow.png", 97, 219, 0},
    {"Baby_dressup_R_eyebrow.png", 258, 219, 0},
    {"Baby_dressup_L_eye_whitepart.png", 89, 131, -1},
    {"Baby_dressup_R_eye_white_part.png", 282, 125, -1},
    {"Baby_dressup_L_eye_boll.png", 86, 131, -1},
    {"Baby_dressup_R_eyeboll.png", 279, 120, -1},
    {"Baby_dressup_L_eye_ani_3.png", 87, 135, 0},
    {"Baby_dressup_R_eye_ani_3.png", 280, 124, 0},
    {"Baby_dressup_nose.png", 183, 86, 0},
    {"Baby_dressup_Lips_happy.png", 182, 8, 0},
}};

// Eyelid frames: the pattern's %d runs 1, 2, 3; frame 3 is the open eye.
constexpr const char* kLeftLidFrames = "Baby_dressup_L_eye_ani_%d.png";
constexpr const char* kRightLidFrames = "Baby_dressup_R_eye_ani_%d.png";
constexpr int kLidFrames = 3;
constexpr float kLidFrameSeconds = 0.1f;

constexpr float kBlinkSeconds = 5;
// Equals two kBreathHalf moves, 1.5 + 1.5 = 3 s, so one breath ends as the timer starts the next.
// A shorter interval would let two breaths pull on the head at once.
constexpr float kBreathSeconds = 3;
constexpr float kBreathHalf = 1.5f;
constexpr float kBackToRestSeconds = 0.3f;
constexpr float kLean = 0.02f;   // share of the way from an eyeball to the finger
constexpr float kEyeDrop = 5;    // eyeballs sit this much lower while leaning

constexpr kite::Vec2 kHeadAt{205, 120};
constexpr kite::Vec2 kHeadBreathAt{205, 122};
constexpr kite::Size kHeadSize{405, 800};
constexpr kite::Vec2 kFaceAt{9.941742f, 415};
constexpr kite::Size kFaceSize{385, 322};

// The parts that Stop_Animation puts back.
constexpr std::array<FacePart, 8> kRestoredParts = {
    kLeftEyeball, kRightEyeball, kFaceDefaultHair, kFace,
    kLeftEyebrow, kRightEyebrow, kLeftEar,         kRightEar};

// Plays files 1, 2, 3 at 0.1 s each, so a blink takes 0.3 s and finishes on the open eye.
kite::Action* lidBlink(const char* pattern) {
    std::vector<std::string> files;
    for (int n = 1; n <= kLidFrames; ++n) files.push_back(numberedFile(pattern, n));
    return kite::PlayFrames::create(kite::FrameAnimation::fromFiles(files, kLidFrameSeconds));
}

// An invisible rectangle of `size` design units, placed by its lower-left corner.
kite::ColorLayer* group(kite::Size size) {
    return kite::ColorLayer::create({255, 255, 255, 0}, POSX() * size.width,
                                    POSY() * size.height);
}

}  // namespace

// The pattern must hold exactly one %d: "Dressup_Hair_%d.png" with 11 gives "Dressup_Hair_11.png".
// Names longer than 63 characters are cut off. DressupView uses it for item pictures and
// compliment sounds too.
std::string numberedFile(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

Dressup_View* Dressup_View::create() { return kite::make<Dressup_View>(); }

bool Dressup_View::init() {
    if (!ScreenLayer::init()) return false;
    setTouchEnabled(true);

    // The face group hangs from the head group, so a breath moves the head alone and carries every
    // part along without touching the parts' own positions.
    head_ = group(kHeadSize);
    head_->setPosition(designPoint(kHeadAt.x, kHeadAt.y));
    addChild(head_, 1);
    face_ = group(kFaceSize);
    face_->setAnchorPoint({0.5f, 0});
    face_->setPosition(designPoint(kFaceAt.x, kFaceAt.y));
    head_->addChild(face_, 5);

    for (size_t i = 0; i < kParts.size(); ++i) {
        const PartPlace& p = kParts[i];
        parts_[i] = addSprite(*face_, p.picture, p.x, p.y, p.z, fullScale());
        // Read back from the placed sprite, so it is already in screen units; later moves use it
        // without designPoint.
        rest_[i] = parts_[i]->position();
    }
    startBlinking();
    schedule(&Dressup_View::BreathExpression, kBreathSeconds);
    return true;
}

void Dressup_View::startBlinking() { schedule(&Dressup_View::eyeBlink, kBlinkSeconds); }

void Dressup_View::eyeBlink() {
    parts_[kLeftEyelid]->runAction(lidBlink(kLeftLidFrames));
    parts_[kRightEyelid]->runAction(lidBlink(kRightLidFrames));
}

// Lifts the head from y 120 to 122 and back. Both targets are absolute, so repeated breaths cannot
// drift.
void Dressup_View::BreathExpression() {
    head_->runAction(kite::Sequence::create(
        kite::MoveTo::create(kBreathHalf, designPoint(kHeadBreathAt.x, kHeadBreathAt.y)),
        kite::MoveTo::create(kBreathHalf, designPoint(kHeadAt.x, kHeadAt.y))));
}

void Dressup_View::Move_Animation(kite::Vec2 point) {
    for (FacePart lid : {kLeftEyelid, kRightEyelid}) {
        // A blink cut off midway would leave the lid on a half-played frame, so the table's
        // picture, frame 3, is put back.
        parts_[lid]->stopAllActions();
        parts_[lid]->setTexture(kParts[lid].picture);
    }
    // Keeps the lids open while the eyes follow the finger; Stop_Animation starts the timer again.
    unschedule(&Dressup_View::eyeBlink);
    // The eyeballs live in the face group: lean towards the finger in that space.
    const kite::Vec2 finger = face_->convertToNodeSpace(convertToWorldSpace(point));
    for (FacePart ball : {kLeftEyeball, kRightEyeball}) {
        // Measured from the rest position, not the current one, so repeated calls do not add up.
        const kite::Vec2 rest = rest_[ball];
        // With a screen factor of 1, the left eyeball rests at (86, 131); a finger at (186, 231)
        // puts it at x 86 + 2 = 88, y 131 + 2 - 5 = 128.
        parts_[ball]->setPosition(rest.x + (finger.x - rest.x) * kLean,
                                  rest.y + (finger.y - rest.y) * kLean - POSY() * kEyeDrop);
    }
    kite::logLine("x:%3.0f  y:%3.0f", point.x, point.y);
}

void Dressup_View::touchEnded(kite::Vec2 point) {
    (void)point;
    Stop_Animation();
}

// Glides the parts home over 0.3 s; those already at rest simply stay there.
void Dressup_View::Stop_Animation() {
    for (FacePart p : kRestoredParts)
        parts_[p]->runAction(kite::MoveTo::create(kBackToRestSeconds, rest_[p]));
    // Without this the baby would not blink again after Move_Animation stopped the timer.
    startBlinking();
}

// DressupView::wearHair calls this together with its own default hair sprite, so both show or hide
// as one.
void Dressup_View::showDefaultHair(bool shown) { parts_[kFaceDefaultHair]->setVisible(shown); }

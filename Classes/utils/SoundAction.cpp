// SoundAction.cpp - the effect's start and stop around the base's timing.
#include "utils/SoundAction.h"

#include "audio/audio.h"

SoundAction* SoundAction::create(const std::string& file, float duration) {
    return kite::makeWith<SoundAction>(
        [&](SoundAction& a) { return a.initWithFile(file, duration); });
}

SoundAction::~SoundAction() = default;

bool SoundAction::initWithFile(const std::string& file, float duration) {
    // The timed base refuses negative and non-finite durations; the name stays empty then.
    if (!initDuration(duration)) return false;
    fileName = file;
    return true;
}

void SoundAction::start(kite::Node* target) {
    kite::TimedAction::start(target);
    effectId = kite::audio().playEffect(fileName, false);
}

void SoundAction::stop() {
    kite::TimedAction::stop();
    kite::audio().stopEffect(effectId);
}

kite::Action* SoundAction::reverse() const { return create(fileName, duration_); }

kite::Action* SoundAction::clone() const { return create(fileName, duration_); }

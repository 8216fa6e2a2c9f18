// SoundAction.h - a timed action that plays a sound effect while it runs.
//
// start() plays the effect once (no loop) through the audio service and keeps the
// id it returns; stop() stops that id. The engine stops an action when it reaches
// its duration, when a sequence moves on from it and when the node's actions are
// stopped or removed, so the duration is both how long a sequence waits and the
// longest the sound is heard. reverse() and clone() give new actions on the same
// file and duration, each with its own id once started.
// Depends on: core/action.h, audio/audio.h.
#pragma once

#include <cstdint>
#include <string>

#include "core/action.h"

class SoundAction : public kite::TimedAction {
public:
    // A new action handed to the frame pool; nullptr when it cannot be set up.
    static SoundAction* create(const std::string& file, float duration);

    SoundAction() : kite::TimedAction(0) {}
    ~SoundAction() override;

    void start(kite::Node* target) override;
    void stop() override;
    kite::Action* reverse() const override;
    virtual const std::string& getFileName() const { return fileName; }
    virtual uint32_t getID() const { return effectId; }
    virtual bool initWithFile(const std::string& file, float duration);
    kite::Action* clone() const override;

private:
    std::string fileName;
    uint32_t effectId = 0;  // 0 until started
};

// GardenView.h - the garden (activity 5): the baby sits among four toys and wishes
// for them in turn: the ball, the car, the ring pyramid and the slate (painting).
//
// The game is PlayroomLayer's; this room gives its data (the garden's elements, ring
// table, wants, three praise lines, 4 s to the next want) and its own pieces: the
// entrance (the baby drops in at 1 s, "let's give him some toys" at 3 s unless the
// child touched first), the head shake that returns to the idle loop after 2 s
// (1.1 s for the pole), and its boredom restarts: every touch that does not open
// the slate or tap the pole restarts the timer, and a touch end without a ring
// resets the counter.
//
// Depends on: PlayroomLayer.h, scene_registry.h (registered as "GardenView").
#pragma once

#include "garden/PlayroomLayer.h"

class GardenView : public PlayroomLayer {
public:
    GardenView();
    static GardenView* create();
    static kite::Scene* scene();

    // --- the entrance ---
    void char_coming();
    void char_drop();
    void PlayOtherSound();

protected:
    void enter() override;
    void afterHeadShake(bool pole) override;
    void afterTouchBegan(Touched touched) override;
    void afterTouchEnded(bool ringFlewHome) override;
};

// ToyView.h - the toy room (activity 8): the garden's game indoors, with five wants
// (ball, car, ring pyramid, slate, rocking horse) and its own room and numbers.
//
// The game is the garden's PlayroomLayer; this room gives its data (the room's
// elements, ring table and drop zone, five wants, two praise lines, 5 s to the next
// want, the car's slower ride that ends in clapping) and its own pieces: no
// entrance (the idle loop runs from the build, touches wait 4 s), the baby thinks
// about each want ("Thinking", ThinkingAction), the head shake ends sad instead of
// going back to the idle loop, the rocking horse, and the boredom timer restarting
// (callingRandomOnbreak) after every touch on a toy and every touch end.
//
// Touches: the layer's switch (SetTouchOn) and the allowed flag (setTouchON) are
// separate here. After a celebration the layer stays off until the next want's
// thinking turns it on 2.5 s after the bubble shows; the idle loop never turns it
// on, so the first 4 s ignore touches.
//
// The finale opens every activity ("openLevelNo" 8 -> 10) and stores "LevelDone_1".
// The garden's HappyidleSound, vocalForpyramid and restartBoredom() serve as this
// room's char_happySnd, vocalforpyramid and callingRandomOnbreak.
//
// Depends on: garden/PlayroomLayer.h, scene_registry.h (registered as "ToyView").
#pragma once

#include <cstdint>

#include "garden/PlayroomLayer.h"

class ToyView : public PlayroomLayer {
public:
    ToyView();
    static ToyView* create();
    static kite::Scene* scene();

    // --- timer and action targets ---
    void ThinkingAction();
    void char_sadSnd();
    void playHorsesound();
    void playHorsesoundStop();

protected:
    void enter() override;
    void afterHeadShake(bool pole) override;
    void wantShown() override { ThinkingAction(); }
    std::optional<Touched> touchOwnToy(kite::Vec2 point) override;
    void afterTouchBegan(Touched touched) override;
    void afterTouchEnded(bool ringFlewHome) override;

private:
    Touched rockHorse();

    uint32_t horseId_ = 0;
};

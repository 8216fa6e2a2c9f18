// globals.h - the game's process-wide state and the names of its stored settings.
//
// Scenes talk to each other through these few globals and through the settings
// store (kite::store()). Everything here lives for the whole process; only the
// stored keys outlive it. Depends on: nothing but the standard library (the
// implementation uses the settings store and the audio engine).
//
// Threads: the game runs on one thread. The host's callbacks arrive on the host's
// UI thread and write the view-zoom pair, so those two are atomics; all other
// globals are touched by the game thread only.
#pragma once

#include <atomic>

class Dressup_View;

// 1 = background music audible (volume 0.5 on the screens), 0 = muted.
extern int music;
// Title language 0..10; 10 selects the default title picture.
extern int LanguageID;
// Vertical zoom of the menu screens in percent, written by the host's callback.
extern std::atomic<float> ScalePixels;
// Set when a new ScalePixels waits to be animated in by a menu screen.
extern std::atomic<bool> IsScaleWithAnimation;
// The painting activity was opened from the selection screen (not pushed).
extern bool isComeFromLevel;
// Which scene pushed the painting activity: the garden (true) or the toy room.
extern bool isGardenView;
// A painting finished and waits to be celebrated by the garden / the toy room.
extern bool GardenViewPaint;
extern bool ToyViewPaint;
// Last accelerometer sample.
extern float AccelerometerX;
extern float AccelerometerY;
extern float AccelerometerZ;
// The dress-up activity's baby overlay while that activity runs.
extern Dressup_View* dress;

// Stored setting keys.
inline constexpr const char* kKeyIsLocalAppLanguage = "IsLocalAppLanguage";
inline constexpr const char* kKeyMyMultiLanguageID = "MyMultiLanguageID";
inline constexpr const char* kKeyScaleRatio = "Scale_Ratio";
inline constexpr const char* kKeyAdGravityBottom = "Ad_Gravity_Bottom";
inline constexpr const char* kKeyIsOpenLevelNoSet = "isOpenLevelNoSet";
inline constexpr const char* kKeyOpenLevelNo = "openLevelNo";
inline constexpr const char* kKeyLevelDone1 = "LevelDone_1";
inline constexpr const char* kKeyIsAdColonyAdAvailable = "isAdColonyAdAvailable";

// The click of the screens' buttons.
inline constexpr const char* kClick = "Other button.mp3";

// Background-music volume of a screen for the current `music` switch (0.5 or 0).
float screenMusicVolume();
// Flips the `music` switch and sets the background music to the screen volume.
// Turning the music off is silent; turning it on clicks.
void switchMusic();

// The progress counter as the game reads it: the stored "openLevelNo", but at least
// 1, so a counter below 1 (0, negative, or a value of another type) still opens the
// bath and lets its completion move the counter on.
int readOpenLevelNo();

// The completion mark of the bath (and the toy room): "LevelDone_1" true, flushed
// at once.
void markLevelDone();

// The value "openLevelNo" moves to when activity `activity` (1..8) is finished
// from exactly its own number; 0 for a number outside 1..8.
int progressTarget(int activity);

// Called by every activity when it is finished: moves "openLevelNo" from exactly
// `activity` (as readOpenLevelNo gives it) to the next value (the toy room, 8, opens everything with 10).
// Any other stored value, or an unknown activity, leaves the counter alone.
// Returns true when the counter moved.
bool advanceProgress(int activity);

// globals.cpp - storage of the process-wide globals and the play-progress chain.
//
// Depends on: store/key_value_store.h (the settings store the progress lives in),
// audio/audio.h (the music switch).
#include "shell/globals.h"

#include <algorithm>
#include <array>

#include "audio/audio.h"
#include "store/key_value_store.h"

int music = 1;
int LanguageID = 10;
std::atomic<float> ScalePixels{100.0f};
std::atomic<bool> IsScaleWithAnimation{false};
bool isComeFromLevel = false;
bool isGardenView = false;
bool GardenViewPaint = false;
bool ToyViewPaint = false;
float AccelerometerX = 0;
float AccelerometerY = 0;
float AccelerometerZ = 0;
Dressup_View* dress = nullptr;

float screenMusicVolume() { return music == 1 ? 0.5f : 0.0f; }

void switchMusic() {
    if (music == 1) {
        music = 0;
    } else {
        kite::audio().playEffect(kClick);
        music = 1;
    }
    kite::audio().setBackgroundMusicVolume(screenMusicVolume());
}

int readOpenLevelNo() {
    return std::max(1, kite::KeyValueStore::instance().getInt(kKeyOpenLevelNo));
}

void markLevelDone() {
    kite::KeyValueStore& store = kite::KeyValueStore::instance();
    store.setBool(kKeyLevelDone1, true);
    store.flush();
}

int progressTarget(int activity) {
    // Index = activity number. The toy room skips 9: 10 opens everything, as 9 would.
    static constexpr std::array<int, 9> kNext = {0, 2, 3, 4, 5, 6, 7, 8, 10};
    if (activity < 1 || activity > 8) return 0;
    return kNext[static_cast<size_t>(activity)];
}

bool advanceProgress(int activity) {
    const int next = progressTarget(activity);
    if (next == 0 || readOpenLevelNo() != activity) return false;
    kite::KeyValueStore::instance().setInt(kKeyOpenLevelNo, next);
    return true;
}

// app.cpp - registration of the one application object and its event gate.
#include "core/app.h"

#include "core/log.h"

namespace kite {
namespace {

// Holds the process-wide pointer that the constructor fills and the destructor clears, and filters
// the platform's calls through two flags before they reach the game's overrides.
App* gCurrent = nullptr;

}  // namespace

App::App() {
    KITE_ASSERT(gCurrent == nullptr, "a second application object replaces the first");
    gCurrent = this;
}

App::~App() {
    if (gCurrent == this) gCurrent = nullptr;
}

App* App::current() {
    return gCurrent;
}

bool App::launch() {
    if (launched_) {
        reportAssert("application launched twice", __func__, __LINE__);
        return true;
    }
    // Set before onLaunch(), so a launch() made from inside it cannot run it again.
    launched_ = true;
    return onLaunch();
}

void App::enterBackground() {
    if (background_) return;
    background_ = true;
    onEnterBackground();
}

void App::enterForeground() {
    if (!background_) return;
    background_ = false;
    onEnterForeground();
}

}  // namespace kite

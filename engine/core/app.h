// app.h - the application object and its lifecycle events.
//
// A game derives from kite::App and overrides the three events. Exactly one App
// exists at a time; making it registers it as App::current(), where the platform
// layer (desktop loop, headless runner) finds it and reports the events through
// launch(), enterBackground() and enterForeground(). Those keep the background
// state, so a repeated background or a foreground without a background reaches the
// game once, not twice. Game-thread only.
#pragma once

namespace kite {

class App {
  public:
    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The live application object, or nullptr.
    static App* current();

    // Launch finished: the game configures the display and runs its first scene.
    virtual bool onLaunch() { return true; }
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}

    // Called by the platform.
    bool launch();
    void enterBackground();
    void enterForeground();

    bool launched() const { return launched_; }
    bool inBackground() const { return background_; }

  private:
    bool launched_ = false;
    bool background_ = false;
};

}  // namespace kite

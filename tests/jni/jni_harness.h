// jni_harness.h - a real Java VM with the host doubles, driving libtindlewick_jni.
//
// JavaHost::get() makes the one VM of the process (class path TW_JAVA_CLASSES,
// -Xcheck:jni), loads the game library with System.load (which runs JNI_OnLoad)
// and sets the asset folders. Calls go through the Java classes' native methods,
// as the host makes them; the calling (main) thread is the game thread. The host
// doubles' CallLog gives the Java calls the game made, in order.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

class JavaHost {
public:
    static JavaHost& get();

    JNIEnv* env() const { return env_; }

    // Surface view natives (game thread).
    void surfaceCreated(int width, int height);
    void frames(int count);  // frames of 1/60 s
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // A tap in design units (the test's window is 1024 x 768 pixels).
    void tap(float x, float y);
    void backKey();
    void pause();
    void resume();

    // Native-bridge callbacks made from a new Java thread ("host-ui").
    void scaleFromUiThread(const std::string& text);
    void adAvailableFromUiThread();
    void videoShownFromUiThread();
    // `rounds` rounds of callbacks from a Java thread that runs while the caller goes
    // on (NativeBridge.startCallbacks); callbacksDone() is true once it has ended.
    void startCallbacks(int rounds);
    bool callbacksDone();

    // The Java calls recorded since the last take.
    std::vector<std::string> takeCalls();

private:
    JavaHost();
    jclass findClass(const char* name);
    void callStatic(const char* cls, const char* method, const char* signature, ...);
    void checkNoException(const char* what);

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

// The Java calls each screen's build makes, in order, as the doubles record them.
using Calls = std::vector<std::string>;
extern const Calls kLaunchCalls;     // launch and the splash
extern const Calls kTitleCalls;      // the title screen
extern const Calls kSelectionCalls;  // the selection screen
// The same without the analytics wrapper's calls.
Calls withoutAnalytics(const Calls& calls);
Calls operator+(Calls a, const Calls& b);

// Class name of the running scene ("" when none).
std::string runningSceneName();

// True when the generated pictures are there; tests that hit pictures need them.
bool assetsPresent();
const char* assetDir();

// jni_harness.cpp - VM creation, library loading and calls into the host doubles.
#include "jni_harness.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <filesystem>

#include "audio/audio.h"
#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/texture_cache.h"

// Under ThreadSanitizer (scripts/sanitize-check's jni build): the JVM is not
// instrumented and orders its own threads with its own atomics, which the sanitizer
// cannot see, so the memory it hands between them looks raced (a class's metadata
// zeroed by memset while the game thread loads the class in FindClass, then locked by
// the JIT compiler's thread). The sanitizer ignores the calls libjvm makes itself;
// everything the game and these tests do is still checked.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libjvm.so\n"; }
#endif
#endif

namespace {
constexpr const char* kView = "org/tindlewick/host/GameSurfaceView";
constexpr const char* kBridge = "org/tindlewick/host/NativeBridge";
}  // namespace

// The tests compare these lists element by element with takeCalls(), so order, repeats and
// argument text all count. An added, dropped or reordered host call in a screen's build needs the
// same change here.
const Calls kLaunchCalls = {
    "AnalyticsBridge.setTrackerWithTrackingId(tindlewick-dev)",
    "TindlewickActivity.call_multilang(10)",
    "TindlewickActivity.getAd",  // the splash hides the banner
    "TindlewickActivity.adhide",
};

const Calls kTitleCalls = {
    "TindlewickActivity.call_multilang(10)",
    "GameSurfaceView.multitouchoff",
    "TindlewickActivity.getAd",
    "TindlewickActivity.adshow",
    "TindlewickActivity.showMore",
    "TindlewickActivity.mainScreenTrue",
    "TindlewickActivity.call_multilang(10)",
    "AnalyticsBridge.sendScreen(Tindlewick_Main_Screen)",
};

const Calls kSelectionCalls = {
    "GameSurfaceView.multitouchoff",
    "TindlewickActivity.mainScreenFalse",
    "EngineActivity.showInterstitialAd",
    "AnalyticsBridge.sendScreen(Tindlewick_Level_Screen)",
};

// Entries are dropped by their class prefix and the rest keep their order. kLaunchCalls, for
// example, goes from four entries to three, starting with call_multilang(10).
Calls withoutAnalytics(const Calls& calls) {
    Calls out;
    for (const std::string& c : calls)
        if (!c.starts_with("AnalyticsBridge.")) out.push_back(c);
    return out;
}

// The left list is taken by value and grown, so chains such as kLaunchCalls + kTitleCalls +
// kSelectionCalls leave the shared constants untouched.
Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string runningSceneName() {
    kite::Scene* scene = kite::Director::instance().runningScene();
    return scene ? scene->name() : std::string();
}

const char* assetDir() { return TW_ASSET_DIR; }

bool assetsPresent() { return std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "play.png"); }

JavaHost& JavaHost::get() {
    // The VM is made on the first call and kept for the process. A JNIEnv belongs to the thread it
    // was made for, so the thread that calls get() first must be the one that makes the later
    // calls through env_.
    static JavaHost host;
    return host;
}

JavaHost::JavaHost() {
    // The option struct holds a bare pointer into this string, so the string must stay alive and
    // unchanged until JNI_CreateJavaVM has returned.
    std::string classPath = std::string("-Djava.class.path=") + TW_JAVA_CLASSES;
    JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}};
    // Zeroing the struct leaves ignoreUnrecognized false, so the VM refuses to start on an option
    // it does not know instead of silently skipping it.
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm_, &env, &args) != JNI_OK) {
        // GoogleTest's fatal assertions return from the enclosing function and cannot be used in a
        // constructor, so the failure is recorded without one and env_ stays null.
        ADD_FAILURE() << "JNI_CreateJavaVM failed";
        return;
    }
    env_ = static_cast<JNIEnv*>(env);
    kite::setLogEcho(false);
    kite::TextureCache::instance().setAssetRoot(TW_ASSET_DIR);
    kite::audio().setAssetRoot(TW_ASSET_DIR);

    // Loaded from a host class so that its natives bind to the library.
    jstring path = env_->NewStringUTF(TW_JNI_LIBRARY);
    callStatic("org/tindlewick/host/TindlewickActivity", "loadGame", "(Ljava/lang/String;)V", path);
    env_->DeleteLocalRef(path);
}

// FindClass reports a missing class by a pending Java exception as well as a null result. It is
// cleared here because few JNI functions may be called while one is pending.
jclass JavaHost::findClass(const char* name) {
    jclass cls = env_->FindClass(name);
    checkNoException(name);
    return cls;
}

void JavaHost::checkNoException(const char* what) {
    if (!env_->ExceptionCheck()) return;
    env_->ExceptionDescribe();
    env_->ExceptionClear();
    ADD_FAILURE() << "Java exception in " << what;
}

// The variable arguments must match the signature exactly, since nothing converts them. C++
// promotes a float to double in such a call, which is what JNI reads for an F parameter, hence the
// jdouble arguments in frames() and tap(). The class reference is deleted by hand because this
// thread does not return to Java, which would otherwise free its local references.
void JavaHost::callStatic(const char* cls, const char* method, const char* signature, ...) {
    jclass c = findClass(cls);
    jmethodID m = env_->GetStaticMethodID(c, method, signature);
    checkNoException(method);
    va_list args;
    va_start(args, signature);
    env_->CallStaticVoidMethodV(c, m, args);
    va_end(args);
    checkNoException(method);
    env_->DeleteLocalRef(c);
}

void JavaHost::surfaceCreated(int width, int height) {
    callStatic(kView, "nativeInit", "(II)V", static_cast<jint>(width), static_cast<jint>(height));
}

void JavaHost::frames(int count) {
    for (int i = 0; i < count; ++i)
        callStatic(kView, "nativeRender", "(F)V", static_cast<jdouble>(1.0f / 60.0f));
}

void JavaHost::tap(float x, float y) {
    // View pixels have their origin at the top left.
    const jdouble vx = x, vy = 768.0 - y;
    callStatic(kView, "nativeTouchBegan", "(IFF)V", jint{0}, vx, vy);
    // One frame runs between press and release. None runs after the release, so the caller must
    // run frames to see what the tap leads to.
    frames(1);
    callStatic(kView, "nativeTouchEnded", "(IFF)V", jint{0}, vx, vy);
}

void JavaHost::backKey() { callStatic(kView, "nativeBackKey", "()V"); }
void JavaHost::pause() { callStatic(kView, "nativeOnPause", "()V"); }
void JavaHost::resume() { callStatic(kView, "nativeOnResume", "()V"); }

void JavaHost::scaleFromUiThread(const std::string& text) {
    jstring arg = env_->NewStringUTF(text.c_str());
    callStatic(kBridge, "scaleFromUiThread", "(Ljava/lang/String;)V", arg);
    env_->DeleteLocalRef(arg);
}

void JavaHost::adAvailableFromUiThread() { callStatic(kBridge, "adAvailableFromUiThread", "()V"); }
void JavaHost::videoShownFromUiThread() { callStatic(kBridge, "videoShownFromUiThread", "()V"); }

void JavaHost::startCallbacks(int rounds) {
    callStatic(kBridge, "startCallbacks", "(I)V", static_cast<jint>(rounds));
}

bool JavaHost::callbacksDone() {
    jclass c = findClass(kBridge);
    jmethodID m = env_->GetStaticMethodID(c, "callbacksDone", "()Z");
    checkNoException("callbacksDone");
    const jboolean done = env_->CallStaticBooleanMethod(c, m);
    checkNoException("callbacksDone");
    env_->DeleteLocalRef(c);
    return done == JNI_TRUE;
}

std::vector<std::string> JavaHost::takeCalls() {
    jclass log = findClass("org/tindlewick/host/CallLog");
    jmethodID take = env_->GetStaticMethodID(log, "take", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(log, take));
    checkNoException("CallLog.take");
    std::vector<std::string> calls;
    // A null array counts as empty, so the loop and the final delete are both skipped for it.
    const jsize n = array ? env_->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
        // The characters belong to the VM until they are released, so the string is copied into
        // the result first. Deleting the element's reference in the loop keeps a long log from
        // piling up local references.
        const char* chars = env_->GetStringUTFChars(s, nullptr);
        calls.emplace_back(chars);
        env_->ReleaseStringUTFChars(s, chars);
        env_->DeleteLocalRef(s);
    }
    if (array) env_->DeleteLocalRef(array);
    env_->DeleteLocalRef(log);
    return calls;
}

// host_bridge.cpp - demoClass and GoogleAnalytics over JNI.
//
// Every call is looked up afresh (the bridge keeps no state). A missing class or
// method leaves a pending Java exception, which is cleared so that the game's next
// JNI call still works; so is an exception thrown by the Java method itself. Local
// references (class, string, returned object) are released before returning.
//
// Depends on: platform/java_vm.h, core/trace.h, core/log.h.
#include "platform/host_bridge.h"

#include <string>

#include "core/log.h"
#include "core/trace.h"
#include "platform/java_vm.h"

namespace {

constexpr const char* kAnalyticsTag = "GoogleAnalyticsJni";
// Methods that return the host activity object (the result is not used).
constexpr const char* kReturnsActivity = "()Lorg/tindlewick/host/TindlewickActivity;";
constexpr const char* kStringArg = "(Ljava/lang/String;)V";

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A looked-up static method; `cls` is a local reference released by the destructor.
struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID method = nullptr;

    StaticMethod(JNIEnv* e, const char* className, const char* name, const char* signature)
        : env(e) {
        cls = env->FindClass(className);
        if (clearException(env) || !cls) {
            cls = nullptr;
            return;
        }
        method = env->GetStaticMethodID(cls, name, signature);
        if (clearException(env)) method = nullptr;
    }
    ~StaticMethod() {
        if (cls) env->DeleteLocalRef(cls);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    explicit operator bool() const { return method != nullptr; }
};

void reportJavaFailure(JNIEnv* env, const char* name) {
    if (clearException(env)) kite::logError("host bridge: %s threw a Java exception", name);
}

// Static call with no arguments; a returned object is released unused.
void callStatic(const char* className, const char* name, const char* signature) {
    JNIEnv* env = javaEnv();
    if (!env) return;
    StaticMethod m(env, className, name, signature);
    if (!m) return;
    if (std::string_view(signature).ends_with(")V")) {
        env->CallStaticVoidMethod(m.cls, m.method);
    } else {
        jobject result = env->CallStaticObjectMethod(m.cls, m.method);
        if (result) env->DeleteLocalRef(result);
    }
    reportJavaFailure(env, name);
}

// Static void call with one text argument. Returns false when the lookup failed.
bool callStaticWithText(const char* className, const char* name, std::string_view text) {
    JNIEnv* env = javaEnv();
    if (!env) return true;
    StaticMethod m(env, className, name, kStringArg);
    if (!m) return false;
    const std::string copy(text);
    jstring arg = env->NewStringUTF(copy.c_str());
    if (!arg) {
        reportJavaFailure(env, name);
        return true;
    }
    env->CallStaticVoidMethod(m.cls, m.method, arg);
    reportJavaFailure(env, name);
    env->DeleteLocalRef(arg);
    return true;
}

// Banner: the static getAd() gives the host activity, then its instance method.
void callOnAdObject(const char* name) {
    JNIEnv* env = javaEnv();
    if (!env) return;
    StaticMethod getAd(env, kHostActivityClass, "getAd", kReturnsActivity);
    if (!getAd) return;
    jobject activity = env->CallStaticObjectMethod(getAd.cls, getAd.method);
    if (clearException(env) || !activity) {
        kite::logError("host bridge: getAd gave no activity");
        return;
    }
    jmethodID method = env->GetMethodID(getAd.cls, name, "()V");
    if (clearException(env)) method = nullptr;
    if (method) {
        env->CallVoidMethod(activity, method);
        reportJavaFailure(env, name);
    }
    env->DeleteLocalRef(activity);
}

void traceHost(const char* call) { kite::emitTrace("host", {{"call", call}}); }

template <typename T>
void traceHost(const char* call, const T& arg) {
    kite::emitTrace("host", {{"call", call}, {"arg", arg}});
}

void analyticsCall(const char* name, std::string_view text, bool logCalled) {
    traceHost(name, text);
    if (!javaVM()) return;
    if (logCalled) hostLog(kAnalyticsTag, "called");
    if (!callStaticWithText(kAnalyticsClass, name, text)) {
        const std::string line = std::string("Failed to find static method of ") + name;
        hostLog(kAnalyticsTag, line.c_str());
    }
}

}  // namespace

void demoClass::setMultiTouchOn(bool on) {
    traceHost("setMultiTouchOn", on);
    callStatic(kSurfaceViewClass, on ? "multitouchon" : "multitouchoff", "()V");
}

void demoClass::Show_Banner() {
    traceHost("Show_Banner");
    callOnAdObject("adshow");
}

void demoClass::Hide_Banner() {
    traceHost("Hide_Banner");
    callOnAdObject("adhide");
}

void demoClass::ShowFullScreenAd() {
    traceHost("ShowFullScreenAd");
    callStatic(kEngineActivityClass, "showInterstitialAd", "()V");
}

void demoClass::ZeltPromotion_ShowMoreButton() {
    traceHost("ZeltPromotion_ShowMoreButton");
    callStatic(kHostActivityClass, "showMore", kReturnsActivity);
}

void demoClass::ZeltPromotion_HideMoreButton() {
    traceHost("ZeltPromotion_HideMoreButton");
    callStatic(kHostActivityClass, "hideMore", kReturnsActivity);
}

void demoClass::ZeltPromotion_ShowHomeScreenPopup(bool show) {
    traceHost("ZeltPromotion_ShowHomeScreenPopup", show);
    callStatic(kHostActivityClass, show ? "mainScreenTrue" : "mainScreenFalse", kReturnsActivity);
}

void demoClass::My_LanguageCodeIs(int code) {
    traceHost("My_LanguageCodeIs", code);
    callStaticWithText(kHostActivityClass, "call_multilang", std::to_string(code));
}

void demoClass::BackKey() {
    traceHost("BackKey");
    callStatic(kHostActivityClass, "getInstance", kReturnsActivity);
}

void GoogleAnalytics::setTrackerWithTrackingId(std::string_view id) {
    analyticsCall("setTrackerWithTrackingId", id, false);
}

void GoogleAnalytics::sendScreen(std::string_view name) {
    analyticsCall("sendScreen", name, true);
}

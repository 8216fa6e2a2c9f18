// host_bridge.h - calls from the game into the Java host: adverts, promotion,
// multi-touch, language code, the title's back key and analytics.
//
// Each call is reported to the trace (kind "host", the operation's name and its
// argument). When the library runs inside a Java VM (JNI_OnLoad gave one) the call
// then looks up the static Java method by class, name and signature and invokes it;
// a failed lookup makes the call a no-op. Without a VM (desktop, headless) the trace
// is all that happens. Calls are made from the game thread.
//
// Depends on: the JDK's jni.h, core/trace.h, core/log.h.
// Configure: the Java class names are fixed below (package org.tindlewick.host).
#pragma once

#include <string_view>

// Java classes of the host, in JNI's slash form.
inline constexpr const char* kHostActivityClass = "org/tindlewick/host/TindlewickActivity";
inline constexpr const char* kSurfaceViewClass = "org/tindlewick/host/GameSurfaceView";
inline constexpr const char* kEngineActivityClass = "org/tindlewick/host/EngineActivity";
inline constexpr const char* kAnalyticsClass = "org/tindlewick/host/AnalyticsBridge";
inline constexpr const char* kNativeBridgeClass = "org/tindlewick/host/NativeBridge";

// Adverts, promotion, multi-touch and language code.
class demoClass {
public:
    static void setMultiTouchOn(bool on);
    static void Show_Banner();
    static void Hide_Banner();
    static void ShowFullScreenAd();
    static void ZeltPromotion_ShowMoreButton();
    static void ZeltPromotion_HideMoreButton();
    static void ZeltPromotion_ShowHomeScreenPopup(bool show);
    static void My_LanguageCodeIs(int code);
    // The title screen's back key: the host decides what leaving looks like.
    static void BackKey();
};

// Analytics. Lookup failures are logged under the tag "GoogleAnalyticsJni".
class GoogleAnalytics {
public:
    static void setTrackerWithTrackingId(std::string_view id);
    static void sendScreen(std::string_view name);
};

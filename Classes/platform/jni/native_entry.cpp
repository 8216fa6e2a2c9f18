// native_entry.cpp - the library's JNI exports for the Java host.
//
// JNI_OnLoad remembers the VM. The surface view's native methods (surface created,
// frame, touches, back key, pause, resume) run on the host's render thread, which is
// the game thread; the native bridge's callbacks (view zoom, advert availability)
// come from the host's UI thread and only write atomics, the thread-safe store and
// the game-thread queue (platform/host_callbacks.h).
//
// Java classes: org.tindlewick.host.GameSurfaceView and org.tindlewick.host.NativeBridge.
// Depends on: platform/java_vm.h, platform/host_loop.h, platform/host_callbacks.h.
#include <jni.h>

#include <string>

#include "platform/host_callbacks.h"
#include "platform/host_loop.h"
#include "platform/java_vm.h"

namespace {

// A Java string as UTF-8; the JNI copy is released before returning.
std::string utf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_GameSurfaceView_nativeInit(JNIEnv*, jclass,
                                                                          jint width,
                                                                          jint height) {
    hostSurfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_GameSurfaceView_nativeRender(JNIEnv*, jclass,
                                                                            jfloat seconds) {
    hostFrame(seconds);
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_GameSurfaceView_nativeTouchBegan(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    hostTouch(kite::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_GameSurfaceView_nativeTouchMoved(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    hostTouch(kite::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_GameSurfaceView_nativeTouchEnded(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    hostTouch(kite::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_GameSurfaceView_nativeBackKey(JNIEnv*, jclass) {
    hostBackKey();
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_GameSurfaceView_nativeOnPause(JNIEnv*, jclass) {
    hostPause();
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_GameSurfaceView_nativeOnResume(JNIEnv*, jclass) {
    hostResume();
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_NativeBridge_ScaleMyView(JNIEnv* env, jclass,
                                                                        jstring pixels) {
    onScaleMyView(utf8(env, pixels));
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_NativeBridge_isAdColonyAdAvailable(JNIEnv*,
                                                                                  jclass) {
    onAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_org_tindlewick_host_NativeBridge_AdColonyVideoShown(JNIEnv*,
                                                                               jclass) {
    onAdColonyVideoShown();
}

}  // extern "C"

// java_vm.cpp - the remembered Java VM and per-thread environments.
//
// Depends on: the JDK's jni.h, core/log.h.
#include "platform/java_vm.h"

#include <atomic>

#include "core/log.h"

namespace {
// Keeps one process-wide VM pointer, atomic so that threads other than the loading one can read
// it, and derives each caller's environment from it on demand.
std::atomic<JavaVM*> gVM{nullptr};
}

void setJavaVM(JavaVM* vm) { gVM.store(vm); }

JavaVM* javaVM() { return gVM.load(); }

JNIEnv* javaEnv() {
    JavaVM* vm = gVM.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    // JNI_EDETACHED means the VM does not know this thread yet; attaching fills env.
    if (got == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    kite::logError("host bridge: no Java environment for this thread");
    return nullptr;
}

void hostLog(const char* tag, const char* text) { kite::logLine("%s: %s", tag, text); }

// java_vm.h - the Java VM the library was loaded into, if any.
//
// JNI_OnLoad remembers the VM; the host bridge asks for the calling thread's JNI
// environment. Without a VM (desktop, headless runs) javaEnv() is null and the
// bridge only traces. Depends on: the JDK's jni.h.
#pragma once

#include <jni.h>

void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's environment, attaching the thread to the VM when it is not
// attached yet; null without a VM.
JNIEnv* javaEnv();

// Writes a line to the log under an Android-style tag ("TAG: text").
void hostLog(const char* tag, const char* text);

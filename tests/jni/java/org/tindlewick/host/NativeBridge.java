// NativeBridge.java - test double of the class that declares the host's callbacks
// into the game. The fromUiThread helpers call them from a Java thread of their own,
// as the host's UI thread does, and wait for it to finish.
package org.tindlewick.host;

public final class NativeBridge {
    private NativeBridge() {}

    public static native void ScaleMyView(String pixels);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();

    private static void onOtherThread(Runnable call) throws InterruptedException {
        Thread ui = new Thread(call, "host-ui");
        ui.start();
        ui.join();
    }

    public static void scaleFromUiThread(String pixels) throws InterruptedException {
        onOtherThread(() -> ScaleMyView(pixels));
    }

    public static void adAvailableFromUiThread() throws InterruptedException {
        onOtherThread(NativeBridge::isAdColonyAdAvailable);
    }

    public static void videoShownFromUiThread() throws InterruptedException {
        onOtherThread(NativeBridge::AdColonyVideoShown);
    }
}

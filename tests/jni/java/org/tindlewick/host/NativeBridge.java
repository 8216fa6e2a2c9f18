// NativeBridge.java - test double of the class that declares the host's callbacks
// into the game. The fromUiThread helpers call them from a Java thread of their own,
// as the host's UI thread does, and wait for it to finish. startCallbacks starts such
// a thread and returns at once, so the callbacks arrive while the game thread draws
// frames; joinCallbacks waits for it.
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

    private static Thread running;

    // Round i (0 .. rounds - 1) sends ScaleMyView with the text of 50 + i % 50, then the advert
    // is available, then (every other round) its video was shown. Without pauses.
    public static synchronized void startCallbacks(int rounds) {
        running = new Thread(() -> {
            for (int i = 0; i < rounds; ++i) {
                ScaleMyView(Integer.toString(50 + i % 50));
                isAdColonyAdAvailable();
                if (i % 2 == 1) AdColonyVideoShown();
            }
        }, "host-ui");
        running.start();
    }

    // True once the thread started by startCallbacks has ended (it is then joined).
    public static synchronized boolean callbacksDone() throws InterruptedException {
        if (running == null || running.isAlive()) return false;
        running.join();
        return true;
    }
}

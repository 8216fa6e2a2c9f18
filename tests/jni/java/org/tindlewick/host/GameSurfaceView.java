// GameSurfaceView.java - test double of the view that carries the drawing surface:
// the multi-touch switch, and the native methods the host's render thread calls
// (surface created, one frame, touches in view pixels, back key, pause and resume).
package org.tindlewick.host;

public final class GameSurfaceView {
    private GameSurfaceView() {}

    public static void multitouchon() { CallLog.record("GameSurfaceView.multitouchon"); }

    public static void multitouchoff() { CallLog.record("GameSurfaceView.multitouchoff"); }

    public static native void nativeInit(int width, int height);
    public static native void nativeRender(float seconds);
    public static native void nativeTouchBegan(int id, float x, float y);
    public static native void nativeTouchMoved(int id, float x, float y);
    public static native void nativeTouchEnded(int id, float x, float y);
    public static native void nativeBackKey();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}

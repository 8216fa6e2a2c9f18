// TindlewickActivity.java - test double of the host activity: banner, promotion,
// language code and the back key. Records each call in CallLog (loadGame is the
// host's own start-up, not a call of the game's).
package org.tindlewick.host;

public class TindlewickActivity extends EngineActivity {
    private static final TindlewickActivity instance = new TindlewickActivity();

    // Loads the game library for this class loader, as the host does at start.
    public static void loadGame(String libraryPath) {
        System.load(libraryPath);
    }

    public static TindlewickActivity getAd() {
        CallLog.record("TindlewickActivity.getAd");
        return instance;
    }

    public void adshow() { CallLog.record("TindlewickActivity.adshow"); }

    public void adhide() { CallLog.record("TindlewickActivity.adhide"); }

    public static TindlewickActivity showMore() {
        CallLog.record("TindlewickActivity.showMore");
        return instance;
    }

    public static TindlewickActivity hideMore() {
        CallLog.record("TindlewickActivity.hideMore");
        return instance;
    }

    public static TindlewickActivity mainScreenTrue() {
        CallLog.record("TindlewickActivity.mainScreenTrue");
        return instance;
    }

    public static TindlewickActivity mainScreenFalse() {
        CallLog.record("TindlewickActivity.mainScreenFalse");
        return instance;
    }

    public static void call_multilang(String code) {
        CallLog.record("TindlewickActivity.call_multilang(" + code + ")");
    }

    public static TindlewickActivity getInstance() {
        CallLog.record("TindlewickActivity.getInstance");
        return instance;
    }
}

// EngineActivity.java - test double of the engine's base activity: full-screen adverts.
package org.tindlewick.host;

public class EngineActivity {
    public static void showInterstitialAd() {
        CallLog.record("EngineActivity.showInterstitialAd");
    }
}

// AnalyticsBridge.java - test double of the analytics wrapper.
package org.tindlewick.host;

public final class AnalyticsBridge {
    private AnalyticsBridge() {}

    public static void setTrackerWithTrackingId(String id) {
        CallLog.record("AnalyticsBridge.setTrackerWithTrackingId(" + id + ")");
    }

    public static void sendScreen(String name) {
        CallLog.record("AnalyticsBridge.sendScreen(" + name + ")");
    }
}

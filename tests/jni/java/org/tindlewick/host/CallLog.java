// CallLog.java - test double support: every call the native side makes into the
// host doubles is recorded here in order, as "Class.method" or "Class.method(arg)".
package org.tindlewick.host;

import java.util.ArrayList;
import java.util.List;

public final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    // Returns the calls recorded since the last take and forgets them.
    public static synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }
}

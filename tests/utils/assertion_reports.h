// assertion_reports.h - the engine's assertion reports among recorded error events.
//
// reportAssert() logs "assertion failed: MESSAGE in FUNCTION at line N" as an
// "error" event; assertionReports() gives each as "MESSAGE|FUNCTION", in order, and
// skips every other error. Header only; needs core/trace.h.
#pragma once

#include <string>
#include <vector>

#include "core/trace.h"

inline std::vector<std::string> assertionReports(const std::vector<kite::TraceEvent>& errors) {
    std::vector<std::string> out;
    const std::string head = "assertion failed: ";
    for (const kite::TraceEvent& e : errors) {
        const std::string text = e.str("text");
        if (text.rfind(head, 0) != 0) continue;
        const size_t in = text.rfind(" in "), line = text.rfind(" at line ");
        out.push_back(text.substr(head.size(), in - head.size()) + "|" +
                      text.substr(in + 4, line - in - 4));
    }
    return out;
}

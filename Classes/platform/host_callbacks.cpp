// host_callbacks.cpp - view zoom and advert-availability callbacks from the host.
#include "platform/host_callbacks.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "core/log.h"
#include "core/services.h"
#include "core/trace.h"
#include "shell/globals.h"
#include "store/key_value_store.h"

std::optional<int> parseWholeNumber(std::string_view text, const char** why) {
    const char* problem = nullptr;
    int value = 0;
    if (text.empty()) {
        problem = "the text is empty";
    } else {
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (error == std::errc::result_out_of_range)
            problem = "the number is outside int range";
        else if (error != std::errc() || stop != end)
            problem = "it is not a whole decimal number";
    }
    if (!problem) return value;
    if (why) *why = problem;
    return std::nullopt;
}

namespace {

// Host text as it appears in a log line: at most kShown bytes, control characters
// and non-ASCII bytes as \xNN.
std::string shownText(std::string_view text) {
    constexpr size_t kShown = 40;
    std::string out;
    for (const char c : text.substr(0, kShown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\' && c != '"') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    if (text.size() > kShown) out += "...";
    return out;
}

}  // namespace

void onScaleMyView(std::string_view text) {
    kite::emitTrace("callback", {{"name", "ScaleMyView"}, {"arg", text}});
    const char* why = "";
    const std::optional<int> n = parseWholeNumber(text, &why);
    if (!n) {
        kite::logError("ScaleMyView: ignored \"%s\": %s", shownText(text).c_str(), why);
        return;
    }
    // Computed as float: n + 1 must not overflow for n = INT_MAX. The value goes in
    // before the flag, so a poll that sees the flag also sees the value.
    ScalePixels.store(static_cast<float>(*n) + 1.0f);
    IsScaleWithAnimation.store(true);
    kite::logLine("%d View Scale", *n);
}

namespace {

// The message box goes through the game thread; the store may be written from here.
void adAvailability(const char* name, const char* message, bool available) {
    kite::emitTrace("callback", {{"name", name}});
    kite::runOnGameThread([message] { kite::showMessageBox(message, message); });
    kite::KeyValueStore& store = kite::KeyValueStore::instance();
    store.setBool(kKeyIsAdColonyAdAvailable, available);
    store.flush();
}

}  // namespace

void onAdColonyAdAvailable() {
    adAvailability("isAdColonyAdAvailable", "AdColony ad Available", true);
}

void onAdColonyVideoShown() {
    adAvailability("AdColonyVideoShown", "AdColony Video Compelte", false);
}

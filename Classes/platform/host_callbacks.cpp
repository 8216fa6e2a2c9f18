// host_callbacks.cpp - view zoom and advert-availability callbacks from the host.
#include "platform/host_callbacks.h"

#include <charconv>
#include <string>

#include "core/log.h"
#include "core/services.h"
#include "core/trace.h"
#include "globals.h"
#include "store/key_value_store.h"

std::optional<int> parseWholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

void onScaleMyView(std::string_view text) {
    kite::emitTrace("callback", {{"name", "ScaleMyView"}, {"arg", text}});
    const std::optional<int> n = parseWholeNumber(text);
    if (!n) {
        const std::string shown(text);
        kite::logError("ScaleMyView: ignored \"%s\": not a whole number in int range",
                       shown.c_str());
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

// host_callbacks.h - what the host's callbacks into the game do.
//
// The Java host calls these from its UI thread (through the JNI exports of the
// native-bridge class); headless scripts call them through the program's `host`
// command. Each is traced as kind "callback" {name, arg}. They never touch the
// running scene: the view zoom writes two atomics that the menu screens poll each
// frame, the advert callbacks write a stored key (the store is thread-safe) and ask
// the game thread to show a message box.
//
// Depends on: globals.h, store/key_value_store.h, core/services.h, core/log.h.
#pragma once

#include <optional>
#include <string_view>

// The whole text as a decimal int ("79", "-3"); nullopt for anything else (empty,
// "abc", "12abc", " 79", values outside int), with the reason in `why` when given.
std::optional<int> parseWholeNumber(std::string_view text, const char** why = nullptr);

// View zoom: ScalePixels = n + 1 and IsScaleWithAnimation = true for a whole number
// n; any other text changes nothing and logs one error line saying why (the text is
// shown shortened and with control characters escaped, so it stays one line).
void onScaleMyView(std::string_view text);
// Advert availability: message box, then "isAdColonyAdAvailable" = true / false, flushed.
void onAdColonyAdAvailable();
void onAdColonyVideoShown();

// numbers.h - strict text to number conversion for command lines and scripts.
//
// The whole text must be the number: no spaces, no trailing letters, no "nan" or
// "inf". Header only, standard library only.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace kite::runner {

// The shared rule of the three below: an optional '+', then the whole text is one
// number of type T as std::from_chars reads it (a minus sign never for unsigned T).
template <typename T>
bool parseExact(std::string_view text, T& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

inline bool parseNumber(std::string_view text, double& out) { return parseExact(text, out); }
inline bool parseInteger(std::string_view text, int64_t& out) { return parseExact(text, out); }
inline bool parseUnsigned(std::string_view text, uint64_t& out) { return parseExact(text, out); }

}  // namespace kite::runner

// numbered.h - numbered key names for the store tests ("k7" for ("k", 7)).
//
// Appended, not `literal + string`: GCC 12 at -O3 reports a false -Wrestrict overlap
// for that, which stops a Release build.
#pragma once

#include <string>

inline std::string numbered(const char* prefix, long long i) {
    std::string s(prefix);
    s.append(std::to_string(i));
    return s;
}

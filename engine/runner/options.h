// options.h - the program's command line.
//
// One parser for both modes: the window (default) and --headless. Every value is
// checked here, before anything starts, so a bad command line never runs half a game;
// the error text names the option and what is wrong. No dependencies beyond the
// standard library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kite::runner {

// A stored key written before launch (--set KEY=TYPE:VALUE).
struct StoreSetting {
    std::string key;
    std::variant<bool, int, float> value;
    std::string text;  // KEY=TYPE:VALUE as given
};

struct Options {
    bool headless = false;
    bool help = false;
    std::string assets;                // empty: the folder made by the build
    std::string store;                 // empty: headless - a fresh temporary store
    std::vector<StoreSetting> sets;
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string scene;                 // empty: the splash
    std::string script;                // "-" is standard input
    double seconds = 0;                // headless: after the script; window: quit after
    bool secondsGiven = false;
    std::string trace;                 // "-" is standard output
    bool render = false;
    int64_t monkey = 0;
    std::string record;
    std::string shot;                  // the last frame as a PNG at the end of the run
};

struct OptionsResult {
    Options options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// args excludes the program name.
OptionsResult parseOptions(const std::vector<std::string_view>& args);
OptionsResult parseOptions(int argc, char** argv);

// Parses KEY=TYPE:VALUE with TYPE bool, int or float; returns the error text or "".
std::string parseStoreSetting(std::string_view text, StoreSetting& out);

// The --help text.
std::string usage(std::string_view program);

}  // namespace kite::runner

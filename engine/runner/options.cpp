// options.cpp - command-line parsing: one table row per option.
#include "runner/options.h"

#include <cmath>
#include <limits>

#include "runner/numbers.h"
#include "runner/script.h"

namespace kite::runner {
namespace {

using Apply = std::string (*)(Options&, std::string_view);

// An option is a switch (flag), a plain text value (text) or a checked value (apply).
struct OptionInfo {
    std::string_view name;
    // Checked by parseOptions only after the whole command line is read, so --headless may stand
    // before or after such an option.
    bool headlessOnly = false;
    // The pointers to members let a row name its target field without code of its own. A null flag
    // is what marks an option that consumes the next argument.
    bool Options::*flag = nullptr;
    std::string Options::*text = nullptr;
    Apply apply = nullptr;
    bool takesValue() const { return flag == nullptr; }
};

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Each row sets exactly one of flag, text and apply. parseOptions calls apply without a null check
// when the other two are null, so a new row must keep this. The designated initialisers must
// follow the field order of OptionInfo.
const OptionInfo kOptions[] = {
    {.name = "--headless", .flag = &Options::headless},
    {.name = "--help", .flag = &Options::help},
    {.name = "--assets", .text = &Options::assets},
    {.name = "--store", .text = &Options::store},
    {.name = "--scene", .apply = [](Options& o, std::string_view v) {
         // An empty name would read later as "no --scene given", because Options uses the empty
         // string for that.
         if (v.empty()) return std::string("needs a screen name");
         o.scene = v;
         return std::string();
     }},
    {.name = "--trace", .text = &Options::trace},
    {.name = "--record", .text = &Options::record},
    {.name = "--shot", .text = &Options::shot},
    {.name = "--script", .headlessOnly = true, .text = &Options::script},
    {.name = "--render", .headlessOnly = true, .flag = &Options::render},
    {.name = "--set", .apply = [](Options& o, std::string_view v) {
         // Repeated --set options add up in command-line order, while a repeated single-value
         // option overwrites the earlier one. A setting that fails to parse is dropped with the
         // local and never reaches the list.
         StoreSetting s;
         std::string error = parseStoreSetting(v, s);
         if (error.empty()) o.sets.push_back(std::move(s));
         return error;
     }},
    {.name = "--seed", .apply = [](Options& o, std::string_view v) {
         if (!parseUnsigned(v, o.seed)) return quoted(v) + " is not a whole number from 0 up";
         // Tells an explicit --seed 1 from the default, which is also 1.
         o.seedGiven = true;
         return std::string();
     }},
    {.name = "--seconds", .apply = [](Options& o, std::string_view v) {
         // parseNumber already refuses nan and inf, so the two comparisons settle the range. It
         // stores the number before they run, so after an error o.seconds may hold the refused
         // value.
         if (!parseNumber(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds)
             return quoted(v) + " is not a number of seconds from 0 to 1e7";
         o.secondsGiven = true;
         return std::string();
     }},
    {.name = "--monkey", .headlessOnly = true, .apply = [](Options& o, std::string_view v) {
         if (!parseInteger(v, o.monkey) || o.monkey < 0 || o.monkey > kMaxMonkeyEvents)
             return quoted(v) + " is not a whole number of events from 0 to 1e7";
         return std::string();
     }},
};

// Matches the whole argument, so --seed=5 finds no row; the value has to be the next argument. The
// result points into the static table and stays valid for the whole run.
const OptionInfo* findOption(std::string_view name) {
    for (const OptionInfo& opt : kOptions)
        if (opt.name == name) return &opt;
    return nullptr;
}

}  // namespace

std::string parseStoreSetting(std::string_view text, StoreSetting& out) {
    const size_t eq = text.find('=');
    // Only the first '=' and the first ':' after it split the text, so a:b=int:5 gives the key
    // a:b, the type int and the value 5. With no '=' the search is skipped, since npos + 1 would
    // wrap round to 0.
    const size_t colon = eq == std::string_view::npos ? eq : text.find(':', eq + 1);
    if (eq == 0 || eq == std::string_view::npos || colon == std::string_view::npos)
        return quoted(text) + " is not KEY=TYPE:VALUE";
    // Key and text are filled in before type and value are checked, so on an error `out` is partly
    // written and its value is not to be used.
    out.key = text.substr(0, eq);
    out.text = text;
    const std::string_view type = text.substr(eq + 1, colon - eq - 1);
    const std::string_view value = text.substr(colon + 1);
    if (type == "bool") {
        if (value == "true" || value == "1") out.value = true;
        else if (value == "false" || value == "0") out.value = false;
        else return quoted(value) + " is not a bool (true or false)";
    } else if (type == "int") {
        int64_t v = 0;
        // Parsed as 64 bits first, so 3000000000 is read in full and then refused by the int
        // limits instead of being cut short by the cast.
        if (!parseInteger(value, v) || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max())
            return quoted(value) + " is not an int";
        out.value = static_cast<int>(v);
    } else if (type == "float") {
        double v = 0;
        // The limit comes before the narrowing: 1e39 fits a double but not a float, and is refused
        // here.
        if (!parseNumber(value, v) || std::fabs(v) > std::numeric_limits<float>::max())
            return quoted(value) + " is not a float";
        // The cast also picks the variant's float alternative, so the stored type follows the TYPE
        // in the text.
        out.value = static_cast<float>(v);
    } else {
        return "unknown type " + quoted(type) + " (bool, int or float)";
    }
    return {};
}

// Stops at the first error; the options gathered up to then stay in the result, so callers must
// look at ok() before using them.
OptionsResult parseOptions(const std::vector<std::string_view>& args) {
    OptionsResult result;
    std::string_view headlessOnly;
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionInfo* opt = findOption(args[i]);
        if (!opt) {
            result.error = args[i].starts_with("-") ? "unknown option " + quoted(args[i])
                                                     : "unexpected argument " + quoted(args[i]);
            return result;
        }
        // The value is whatever comes next, even if it starts with a dash; that is how "-" can
        // name standard input or output.
        if (opt->takesValue() && i + 1 >= args.size()) {
            result.error = std::string(opt->name) + " needs a value";
            return result;
        }
        if (opt->flag) {
            result.options.*opt->flag = true;
        } else if (opt->text) {
            result.options.*opt->text = args[++i];
        } else if (std::string error = opt->apply(result.options, args[++i]); !error.empty()) {
            result.error = std::string(opt->name) + ": " + error;
            return result;
        }
        // Keeps the last such option for the message; the view refers to the static table, not to
        // args.
        if (opt->headlessOnly) headlessOnly = opt->name;
    }
    // --help lifts this rule, so help can be asked for together with any headless option.
    if (!result.options.headless && !headlessOnly.empty() && !result.options.help)
        result.error = std::string(headlessOnly) + " works only with --headless";
    return result;
}

OptionsResult parseOptions(int argc, char** argv) {
    std::vector<std::string_view> args;
    // Starts at 1 to leave out the program name. The views point into argv, and the parser copies
    // what it keeps into strings.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args);
}

// Written by hand, not built from kOptions, so a new or changed option needs an edit in both
// places.
std::string usage(std::string_view program) {
    const std::string p(program);
    return "usage: " + p + " [options]            play in a window\n"
           "       " + p + " --headless [options] run without a window on a virtual clock\n"
           "\n"
           "both modes:\n"
           "  --assets DIR          asset folder (default: the folder made by the build)\n"
           "  --store FILE          settings store file (JSON object of key -> value)\n"
           "  --set KEY=TYPE:VALUE  write a stored key before launch; TYPE bool, int, float\n"
           "  --seed N              seed of the game's random source (default 1)\n"
           "  --scene NAME          run screen NAME after the launch steps, not the splash\n"
           "  --record FILE         write the input as a script that --headless replays\n"
           "  --trace FILE          write the trace (JSON Lines), - for standard output\n"
           "  --seconds S           headless: run S more seconds after the script;\n"
           "                        window: quit after S seconds\n"
           "  --shot FILE           write the last frame as a PNG at the end of the run\n"
           "headless only:\n"
           "  --script FILE         input script, - for standard input\n"
           "  --render              draw every frame (a shot command implies it)\n"
           "  --monkey N            N random events after the script, drawn from the seed\n"
           "\n"
           "exit status: 0 the run reached its end, 2 bad command line or script, 1 failure\n";
}

}  // namespace kite::runner

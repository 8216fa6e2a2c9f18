// script.cpp - the script parser (one table row per command) and the line writer
// the recorder uses.
#include "runner/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "runner/numbers.h"

namespace kite::runner {
namespace {

// How a command's arguments look after its name.
enum class Args { Numbers, Touches, HostCall, File };

struct CommandInfo {
    std::string_view name;
    std::string_view signature;  // argument names for messages; "[F]" is an optional finger
    Args args;
    // Must not exceed the five slots of the array in parseNumbers.
    int numbers;  // numeric arguments (Args::Numbers); the least for Args::Touches
    CommandKind kind;
    InputKind input;  // for CommandKind::Event
};

// The words of a signature must stay in argument order, because argName picks the name for an
// error message by index. The input column matters only to Event rows; the others leave it
// value-initialised.
constexpr CommandInfo kCommands[] = {
    {"wait", "S", Args::Numbers, 1, CommandKind::Wait, {}},
    {"down", "X Y [F]", Args::Touches, 2, CommandKind::Event, InputKind::Down},
    {"move", "X Y [F]", Args::Touches, 2, CommandKind::Event, InputKind::Move},
    {"up", "X Y [F]", Args::Touches, 2, CommandKind::Event, InputKind::Up},
    {"tap", "X Y", Args::Numbers, 2, CommandKind::Tap, {}},
    {"drag", "X1 Y1 X2 Y2 S", Args::Numbers, 5, CommandKind::Drag, {}},
    {"back", "", Args::Numbers, 0, CommandKind::Event, InputKind::Back},
    {"tilt", "X Y Z", Args::Numbers, 3, CommandKind::Event, InputKind::Tilt},
    {"background", "", Args::Numbers, 0, CommandKind::Event, InputKind::Background},
    {"foreground", "", Args::Numbers, 0, CommandKind::Event, InputKind::Foreground},
    {"host", "NAME [TEXT]", Args::HostCall, 0, CommandKind::Event, InputKind::Host},
    {"shot", "FILE", Args::File, 0, CommandKind::Shot, {}},
    {"dump", "FILE", Args::File, 0, CommandKind::Dump, {}},
};

// A token from the script for a message: quoted, and cut to 80 characters so that a
// line of megabytes does not come back whole on standard error.
std::string quoted(std::string_view token) {
    constexpr size_t kShown = 80;
    if (token.size() <= kShown) return "\"" + std::string(token) + "\"";
    return "\"" + std::string(token.substr(0, kShown)) + "\"... (" + std::to_string(token.size()) + " characters)";
}

// Names match exactly, case included; null means that the command is unknown.
const CommandInfo* findCommand(std::string_view name) {
    for (const CommandInfo& info : kCommands)
        if (info.name == name) return &info;
    return nullptr;
}

// Counting '\r' as blank lets files with CRLF line ends parse like any other. '\n' is absent
// because lines are split before this is used.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first blank-separated word; `rest` is what follows, trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    // Only the ends are trimmed, so blanks inside the remainder survive: "host  say  a  b " gives
    // "host" and "say  a  b". Both results are views into the caller's text and are valid only as
    // long as it is.
    s = trim(s);
    size_t end = 0;
    while (end < s.size() && !isBlank(s[end])) ++end;
    rest = trim(s.substr(end));
    return s.substr(0, end);
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    // The condition trims `s` and stops when nothing is left; otherwise firstWord takes at least
    // one character, so the loop always advances.
    for (std::string_view rest; !(s = trim(s)).empty(); s = rest) out.push_back(firstWord(s, rest));
    return out;
}

std::string argName(const CommandInfo& info, size_t index) {
    std::vector<std::string_view> names = words(info.signature);
    return index < names.size() ? std::string(names[index]) : std::string("argument");
}

std::string usageOf(const CommandInfo& info) {
    return info.signature.empty() ? std::string(info.name) + " takes no arguments"
                                  : std::string(info.name) + " takes " + std::string(info.signature);
}

std::string notANumber(const CommandInfo& info, std::string_view what, std::string_view text) {
    return std::string(info.name) + ": " + std::string(what) + " " + quoted(text) + " is not a number";
}

// Fills `cmd` from the numeric arguments; returns the error text or "".
std::string parseNumbers(const CommandInfo& info, std::string_view rest, Command& cmd) {
    const std::vector<std::string_view> args = words(rest);
    const auto count = static_cast<size_t>(info.numbers);
    // Too few arguments and too many get different messages; both are settled before any number is
    // parsed, so the loop below can index `args` up to `count`.
    if (args.size() < count) return std::string(info.name) + " needs " + std::string(info.signature);
    if (args.size() > count) return usageOf(info) + ", got " + std::to_string(args.size()) + " arguments";
    // Starts at zero because the default case below reads three values even for commands that take
    // none, such as `back`.
    std::array<double, 5> v{};
    for (size_t i = 0; i < count; ++i)
        if (!parseNumber(args[i], v[i])) return notANumber(info, argName(info, i), args[i]);
    switch (info.kind) {
        case CommandKind::Wait: cmd.seconds = v[0]; break;
        case CommandKind::Tap: cmd.x1 = v[0], cmd.y1 = v[1]; break;
        case CommandKind::Drag:
            cmd.x1 = v[0], cmd.y1 = v[1], cmd.x2 = v[2], cmd.y2 = v[3], cmd.seconds = v[4];
            break;
        // The Event rows end here: `tilt` supplies all three values, the argumentless ones store
        // zeros.
        default: cmd.event.x = v[0], cmd.event.y = v[1], cmd.event.z = v[2]; break;
    }
    if ((info.kind == CommandKind::Wait || info.kind == CommandKind::Drag) && cmd.seconds < 0)
        return std::string(info.name) + ": S must not be negative";
    // Bounds the later conversion to frames: 1e7 seconds at 60 frames per second is 6e8, far
    // inside int64_t.
    if (cmd.seconds > kMaxSeconds)
        return std::string(info.name) + ": S must not be more than 1e7 seconds";
    return {};
}

// down, move, up: X Y [F] for one finger, or X Y F for each finger of the event.
std::string parseTouches(const CommandInfo& info, std::string_view rest, Command& cmd) {
    const std::vector<std::string_view> args = words(rest);
    const std::string name(info.name);
    // Also needed for the next test, since zero arguments would pass as a multiple of three.
    if (args.size() < static_cast<size_t>(info.numbers)) return name + " needs " + std::string(info.signature);
    // Two arguments are one finger without F; 3, 6, 9 and so on are full triples. Four are
    // refused, because a second finger cannot be told from a missing F.
    if (args.size() != 2 && args.size() % 3 != 0)
        return usageOf(info) + ", or X Y F for each finger of one event, got " +
               std::to_string(args.size()) + " arguments";
    std::vector<TouchAt> touches;
    for (size_t i = 0; i < args.size(); i += 3) {
        // Messages name the finger's place when the line has several.
        const std::string place = args.size() > 3 ? " (touch " + std::to_string(i / 3 + 1) + ")" : "";
        TouchAt t;
        if (!parseNumber(args[i], t.x)) return notANumber(info, "X", args[i]) + place;
        if (!parseNumber(args[i + 1], t.y)) return notANumber(info, "Y", args[i + 1]) + place;
        // False only for the two-argument form, where the finger keeps the value TouchAt starts
        // with.
        if (i + 2 < args.size()) {
            int64_t f = -1;
            // The range is checked while the value is still 64 bits wide, so the narrowing to int
            // below cannot wrap.
            if (!parseInteger(args[i + 2], f) || f < 0 || f >= kMaxFingers)
                return name + ": finger " + quoted(args[i + 2]) + " is not a whole number from 0 to " +
                       std::to_string(kMaxFingers - 1) + place;
            t.finger = static_cast<int>(f);
        }
        // Since fingers are distinct and below kMaxFingers, `touches` can never outgrow
        // kMaxFingers, however long the line is.
        for (const TouchAt& other : touches)
            if (other.finger == t.finger)
                return name + ": finger " + std::to_string(t.finger) + " appears twice in one event";
        touches.push_back(t);
    }
    cmd.event = touchEvent(info.input, touches);
    return {};
}

std::string parseHostCall(std::string_view rest, const std::vector<HostCallbackName>& known,
                          Command& cmd) {
    std::string_view text;
    // TEXT is everything after the name, inner blanks included, so it needs no quotes.
    const std::string_view name = firstWord(rest, text);
    if (name.empty()) return "host needs NAME [TEXT]";
    const HostCallbackName* match = nullptr;
    for (const HostCallbackName& k : known)
        if (k.name == name) match = &k;
    // With no known callbacks there is nothing to check against, and any name is accepted.
    if (!known.empty() && !match) {
        std::string names;
        for (const HostCallbackName& k : known) names += (names.empty() ? "" : ", ") + k.name;
        return "host: unknown callback " + quoted(name) + " (known: " + names + ")";
    }
    if (match && match->needsText && text.empty()) return "host " + std::string(name) + " needs TEXT";
    // These assignments copy the characters; the views point into a line buffer that readScript
    // reuses for the next line.
    cmd.event.name = name;
    cmd.event.text = text;
    cmd.event.hasText = !text.empty();
    return {};
}

std::string formatNumber(double v) {
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that identify exactly this double,
    // and ignores the locale, so the decimal separator is always a point.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

// Rounds to the nearest frame, halves away from zero: at 60 frames per second 0.025 s is 1.5 and
// gives 2 frames, while 0.004 s is 0.24 and gives none.
int64_t framesFor(double seconds, int framesPerSecond) {
    return static_cast<int64_t>(std::llround(seconds * framesPerSecond));
}

namespace {

// Parses one line of a script into `result`; false (with result.error set) when the
// line is bad.
bool parseLine(std::string_view raw, int lineNo, const std::vector<HostCallbackName>& hostNames,
               ScriptResult& result) {
    const std::string_view line = trim(raw);
    // '#' starts a comment only as the first non-blank character. In "wait 1 # pause" it counts as
    // an argument, and the line is refused for having three.
    if (line.empty() || line.front() == '#') return true;
    std::string_view rest;
    const std::string_view name = firstWord(line, rest);
    const CommandInfo* info = findCommand(name);
    if (!info) {
        result.error = "line " + std::to_string(lineNo) + ": unknown command " + quoted(name);
        return false;
    }
    Command cmd;
    cmd.kind = info->kind;
    // Kept so that problems found after parsing, such as a shot file that cannot be replaced, can
    // still name the line.
    cmd.line = lineNo;
    cmd.event.kind = info->input;
    std::string error;
    switch (info->args) {
        case Args::Numbers: error = parseNumbers(*info, rest, cmd); break;
        case Args::Touches: error = parseTouches(*info, rest, cmd); break;
        case Args::HostCall: error = parseHostCall(rest, hostNames, cmd); break;
        case Args::File:
            if (rest.empty()) error = std::string(info->name) + " needs FILE";
            // The whole remainder is the file name, so "shot my picture.png" writes to "my
            // picture.png".
            cmd.file = rest;
            break;
    }
    if (!error.empty()) {
        result.error = "line " + std::to_string(lineNo) + ": " + error;
        return false;
    }
    // Reached only by a line without errors, so a half-filled command never enters the list.
    result.commands.push_back(std::move(cmd));
    return true;
}

// A UTF-8 byte-order mark that some editors put before the first line.
std::string_view withoutMark(std::string_view line) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return line.starts_with(kMark) ? line.substr(kMark.size()) : line;
}

// Lines of a file descriptor, read as they come (a pipe works), each at most
// kMaxScriptLineBytes long.
class LineReader {
public:
    // The descriptor is borrowed: the reader does not close it.
    explicit LineReader(int fd) : fd_(fd) {}
    enum class Result { Line, End, TooLong, Failed };
    // Returns one line without its '\n'. "a\nb" gives "a", "b", then End: a last line without a
    // newline still counts, and a final newline adds no empty line.
    Result next(std::string& line) {
        line.clear();
        // Tells end of input in the middle of a line from end of input with nothing read.
        bool any = false;
        for (;;) {
            // Refills only once the buffer is used up, since a refill overwrites it. A line that
            // spans several reads is gathered piece by piece in `line`.
            if (pos_ == end_) {
                const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
                // A signal interrupted the read before any data came; this is not a failure, so it
                // is tried again.
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) return Result::Failed;
                if (n == 0) return any ? Result::Line : Result::End;
                pos_ = 0;
                end_ = static_cast<size_t>(n);
            }
            any = true;
            const char* start = buffer_ + pos_;
            const void* nl = std::memchr(start, '\n', end_ - pos_);
            const size_t take = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : end_ - pos_;
            // Tested before appending, so a line without end cannot grow the string past the
            // limit. The rest of that line stays unread, so the caller must stop here.
            if (line.size() + take > kMaxScriptLineBytes) return Result::TooLong;
            line.append(start, take);
            pos_ += take;
            if (nl) {
                // Steps over the newline, which is not part of the line.
                ++pos_;
                return Result::Line;
            }
        }
    }

private:
    int fd_;
    char buffer_[65536];
    size_t pos_ = 0, end_ = 0;
};

}  // namespace

// Stops at the first bad line, with its message in `error` and the commands parsed before it still
// in the result; readScript clears them in that case.
ScriptResult parseScript(std::string_view text, const std::vector<HostCallbackName>& hostNames) {
    ScriptResult result;
    for (int lineNo = 1; !text.empty(); ++lineNo) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A final newline leaves the text empty and ends the loop, so "wait 1\n" is one line.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (lineNo == 1) line = withoutMark(line);
        if (!parseLine(line, lineNo, hostNames, result)) return result;
    }
    return result;
}

// `unreadable` marks a failure to open or read, as opposed to a fault in the script's content, so
// the caller can word its message accordingly.
ScriptResult readScript(const std::string& path, const std::vector<HostCallbackName>& hostNames) {
    ScriptResult result;
    const int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.unreadable = true;
        result.error = std::strerror(errno);
        return result;
    }
    // On the heap because the reader holds a 64 KiB buffer.
    auto reader = std::make_unique<LineReader>(fd);
    std::string line;
    for (int lineNo = 1;; ++lineNo) {
        const LineReader::Result r = reader->next(line);
        if (r == LineReader::Result::End) break;
        if (r == LineReader::Result::Failed) {
            result.unreadable = true;
            // Taken before the close below, which could overwrite errno.
            result.error = std::strerror(errno);
            break;
        }
        if (r == LineReader::Result::TooLong) {
            result.error = "line " + std::to_string(lineNo) + " is longer than " +
                           std::to_string(kMaxScriptLineBytes) + " characters";
            break;
        }
        // Checked once a further line has really arrived, so a script of exactly kMaxScriptLines
        // lines passes. Blank and comment lines count too.
        if (lineNo > kMaxScriptLines) {
            result.error = "more than " + std::to_string(kMaxScriptLines) + " lines";
            break;
        }
        if (!parseLine(lineNo == 1 ? withoutMark(line) : line, lineNo, hostNames, result)) break;
    }
    // Standard input belongs to the process and stays open.
    if (fd != STDIN_FILENO) ::close(fd);
    // Whatever failed, the caller gets no commands, so a script cut short can't be played by
    // mistake.
    if (!result.ok()) result.commands.clear();
    return result;
}

// The inverse of touchEvent: the first finger lives in the event's own fields and the others in
// `more`. The list is never empty.
std::vector<TouchAt> touchesOf(const InputEvent& e) {
    std::vector<TouchAt> all{{e.x, e.y, e.finger}};
    all.insert(all.end(), e.more.begin(), e.more.end());
    return all;
}

InputEvent touchEvent(InputKind kind, const std::vector<TouchAt>& touches) {
    InputEvent e{.kind = kind};
    // Reading the first element, or starting the copy at the second, would be undefined on an
    // empty list.
    if (touches.empty()) return e;
    e.x = touches[0].x, e.y = touches[0].y, e.finger = touches[0].finger;
    e.more.assign(touches.begin() + 1, touches.end());
    return e;
}

std::string formatEvent(const InputEvent& e) {
    // One finger: X Y, and F unless it is 0; several: X Y F for each.
    const auto point = [&](const char* name) {
        std::string s = name;
        for (const TouchAt& t : touchesOf(e)) {
            s += " " + formatNumber(t.x) + " " + formatNumber(t.y);
            // Finger 0 at 10, 20 gives "down 10 20" and finger 2 gives "down 10 20 2". With
            // several fingers F is written even when 0, as in "down 10 20 0 30 40 1", because
            // parseTouches needs full triples there.
            if (t.finger != 0 || !e.more.empty()) s += " " + std::to_string(t.finger);
        }
        return s;
    };
    switch (e.kind) {
        case InputKind::Down: return point("down");
        case InputKind::Move: return point("move");
        case InputKind::Up: return point("up");
        case InputKind::Back: return "back";
        case InputKind::Tilt:
            return "tilt " + formatNumber(e.x) + " " + formatNumber(e.y) + " " + formatNumber(e.z);
        case InputKind::Background: return "background";
        case InputKind::Foreground: return "foreground";
        case InputKind::Host: return "host " + e.name + (e.hasText ? " " + e.text : "");
    }
    // For a kind outside the enum: a lone '#' reads back as a comment, so the script still parses.
    return "#";
}

std::string formatWait(int64_t frames, int framesPerSecond) {
    // Six decimals: rounding back to whole frames gives the same count for any rate <= 1000.
    char buf[48];
    // The cast prevents integer division. One frame at 60 per second is written as 0.016667, which
    // framesFor turns into 1.00002 and rounds back to 1.
    std::snprintf(buf, sizeof buf, "wait %.6f", static_cast<double>(frames) / framesPerSecond);
    return buf;
}

}  // namespace kite::runner

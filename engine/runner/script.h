// script.h - input scripts: one command a line, parsed up front, written back by the
// recorder.
//
// Grammar: blank lines and lines whose first non-blank character is '#' are skipped;
// every other line is a command name and its arguments separated by blanks.
// Coordinates are design units (origin bottom left). `down`, `move` and `up` take
// X Y [F] for one finger, or X Y F repeated for several fingers in one event (each
// finger at most once). parseScript checks every line
// before anything runs and names the first bad line. formatEvent writes one input
// event as a script line that parses back to the same values (shortest round-trip
// number text). Standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kite::runner {

// Fingers 0 .. kMaxFingers - 1.
inline constexpr int kMaxFingers = 10;
// Longest wait, drag or --seconds accepted (about 115 days of virtual time).
inline constexpr double kMaxSeconds = 1e7;
// The most events a --monkey run may ask for.
inline constexpr int64_t kMaxMonkeyEvents = 10'000'000;

// One input event as the game receives it, at the start of a frame.
enum class InputKind { Down, Move, Up, Back, Tilt, Background, Foreground, Host };

// One finger of a touch event, design units.
struct TouchAt {
    double x = 0, y = 0;
    int finger = 0;
    bool operator==(const TouchAt&) const = default;
};

struct InputEvent {
    InputKind kind = InputKind::Back;
    double x = 0, y = 0, z = 0;  // design units for touches; the sample for a tilt
    int finger = 0;
    std::string name;  // host callback name
    std::string text;  // host callback argument
    bool hasText = false;
    // Down, move, up: the further fingers of the same event (a pinch moves two at once);
    // the first is x, y, finger.
    std::vector<TouchAt> more;
};

// Every finger of a touch event, the first one first.
std::vector<TouchAt> touchesOf(const InputEvent& event);
// A down, move or up event of these fingers (at least one).
InputEvent touchEvent(InputKind kind, const std::vector<TouchAt>& touches);

enum class CommandKind { Wait, Event, Tap, Drag, Shot, Dump };

struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;
    double seconds = 0;     // wait, drag
    double x1 = 0, y1 = 0;  // tap, drag start
    double x2 = 0, y2 = 0;  // drag end
    InputEvent event;       // CommandKind::Event
    std::string file;       // shot, dump
};

// A host callback the game answers; the script's `host NAME [TEXT]` must name one.
struct HostCallbackName {
    std::string name;
    bool needsText = false;
};

struct ScriptResult {
    std::vector<Command> commands;
    std::string error;  // "line N: what is wrong"; empty when every line is good
    bool unreadable = false;  // error is why the file could not be read
    bool ok() const { return error.empty(); }
};

// Longest script line, and most lines, a script may have.
inline constexpr size_t kMaxScriptLineBytes = 4096;
inline constexpr int kMaxScriptLines = 1'000'000;

// hostNames empty: any host callback name is accepted. A UTF-8 byte-order mark
// before the first line is skipped; tokens quoted in errors are cut to 80 characters.
ScriptResult parseScript(std::string_view text, const std::vector<HostCallbackName>& hostNames = {});
// Reads and parses the script at `path` ("-": standard input) line by line as it
// arrives, so a pipe works and an endless or binary input stops at the first line
// that is too long.
ScriptResult readScript(const std::string& path, const std::vector<HostCallbackName>& hostNames = {});

// The script line (no newline) that replays the event.
std::string formatEvent(const InputEvent& event);
// "wait S" for a whole number of frames at the given frame rate.
std::string formatWait(int64_t frames, int framesPerSecond);

// Whole frames for S seconds, rounded to the nearest.
int64_t framesFor(double seconds, int framesPerSecond);

}  // namespace kite::runner

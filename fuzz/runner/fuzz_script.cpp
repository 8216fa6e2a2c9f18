// fuzz_script - libFuzzer target for the headless program's two text parsers: input
// scripts and the command line.
//
// The input is read both ways. As a script it goes through readScript (a file read
// line by line, as the program reads it) and through parseScript (the same text in
// memory); they must agree: the same commands or the same error, except that a line
// over the length limit stops readScript there. Every command that parses holds
// values the player can use (finite numbers, waits in range, known fingers, known host
// callbacks), and every input event written back by formatEvent, as the recorder
// writes it, reads back as the same event; a wait written by formatWait reads back as
// the same number of frames. As a command line (one argument a line) every option
// that parses holds a value in its range, and a --set reads back as the same key and
// value. Any broken rule aborts, which libFuzzer reports with the input.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runner/options.h"
#include "runner/script.h"

namespace {

using namespace kite::runner;

void require(bool ok) {
    if (!ok) std::abort();
}

const std::vector<HostCallbackName>& hostNames() {
    static const std::vector<HostCallbackName> names = {
        {"ScaleMyView", true}, {"isAdColonyAdAvailable", false}, {"AdColonyVideoShown", false}};
    return names;
}

bool sameEvent(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.z == b.z && a.finger == b.finger &&
           a.name == b.name && a.text == b.text && a.hasText == b.hasText && a.more == b.more;
}

bool sameCommand(const Command& a, const Command& b) {
    return a.kind == b.kind && a.line == b.line && a.seconds == b.seconds && a.x1 == b.x1 &&
           a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.file == b.file &&
           sameEvent(a.event, b.event);
}

bool finite(double v) { return std::isfinite(v); }

void checkEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputKind::Down:
        case InputKind::Move:
        case InputKind::Up: {
            const std::vector<TouchAt> touches = touchesOf(e);
            for (size_t i = 0; i < touches.size(); ++i) {
                require(finite(touches[i].x) && finite(touches[i].y));
                require(touches[i].finger >= 0 && touches[i].finger < kMaxFingers);
                for (size_t j = 0; j < i; ++j) require(touches[j].finger != touches[i].finger);
            }
            break;
        }
        case InputKind::Tilt: require(finite(e.x) && finite(e.y) && finite(e.z)); break;
        case InputKind::Host: {
            const HostCallbackName* known = nullptr;
            for (const HostCallbackName& h : hostNames())
                if (h.name == e.name) known = &h;
            require(known != nullptr);
            require(e.hasText == !e.text.empty());
            require(!known->needsText || e.hasText);
            break;
        }
        default: break;
    }
    // The recorder's line for the event replays it exactly.
    const ScriptResult back = parseScript(formatEvent(e), hostNames());
    require(back.ok() && back.commands.size() == 1);
    require(back.commands[0].kind == CommandKind::Event && sameEvent(back.commands[0].event, e));
}

void checkCommands(const std::vector<Command>& commands) {
    int lastLine = 0;
    for (const Command& c : commands) {
        require(c.line > lastLine);
        lastLine = c.line;
        switch (c.kind) {
            case CommandKind::Wait:
            case CommandKind::Drag: {
                require(finite(c.seconds) && c.seconds >= 0 && c.seconds <= kMaxSeconds);
                require(finite(c.x1) && finite(c.y1) && finite(c.x2) && finite(c.y2));
                // The recorder writes waits as seconds of whole frames.
                const int64_t frames = framesFor(c.seconds, 60);
                const ScriptResult back = parseScript(formatWait(frames, 60));
                require(back.ok() && back.commands.size() == 1);
                require(framesFor(back.commands[0].seconds, 60) == frames);
                break;
            }
            case CommandKind::Tap: require(finite(c.x1) && finite(c.y1)); break;
            case CommandKind::Event: checkEvent(c.event); break;
            case CommandKind::Shot:
            case CommandKind::Dump: require(!c.file.empty()); break;
        }
    }
}

// The input as the program's script file: an anonymous file read by its path.
ScriptResult readAsFile(std::string_view text) {
    const int fd = ::memfd_create("fuzz-script", MFD_CLOEXEC);
    require(fd >= 0);
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        require(n > 0);
        done += static_cast<size_t>(n);
    }
    const ScriptResult result = readScript("/proc/self/fd/" + std::to_string(fd), hostNames());
    ::close(fd);
    return result;
}

// 1-based number of the first line longer than the limit, 0 when there is none.
int firstLongLine(std::string_view text) {
    for (int lineNo = 1; !text.empty(); ++lineNo) {
        const size_t nl = text.find('\n');
        if (std::min(nl, text.size()) > kMaxScriptLineBytes) return lineNo;
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    return 0;
}

void checkScript(std::string_view text) {
    const ScriptResult parsed = parseScript(text, hostNames());
    const ScriptResult read = readAsFile(text);
    require(!read.unreadable);
    checkCommands(parsed.commands);

    // readScript stops at a line over the limit, unless a line before it was bad.
    const int longLine = firstLongLine(text);
    require(parsed.ok() || parsed.error.starts_with("line "));
    const int badLine = parsed.ok() ? 0 : std::atoi(parsed.error.c_str() + 5);  // "line N: ..."
    if (longLine != 0 && (badLine == 0 || badLine >= longLine))
        require(read.error == "line " + std::to_string(longLine) + " is longer than " +
                                  std::to_string(kMaxScriptLineBytes) + " characters");
    else
        require(read.error == parsed.error);
    // A script that fails runs nothing; one that reads runs what parses.
    if (!read.ok()) {
        require(read.commands.empty());
        return;
    }
    require(read.commands.size() == parsed.commands.size());
    for (size_t i = 0; i < read.commands.size(); ++i)
        require(sameCommand(read.commands[i], parsed.commands[i]));
}

void checkOptions(std::string_view text) {
    std::vector<std::string_view> args;
    for (size_t start = 0; start <= text.size();) {
        const size_t nl = text.find('\n', start);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const OptionsResult r = parseOptions(args);
    if (!r.ok()) return;
    const Options& o = r.options;
    require(finite(o.seconds) && o.seconds >= 0 && o.seconds <= kMaxSeconds);
    require(o.secondsGiven || o.seconds == 0);
    require(o.monkey >= 0 && o.monkey <= kMaxMonkeyEvents);
    require(o.headless || o.help || (o.script.empty() && !o.render && o.monkey == 0));
    for (const StoreSetting& s : o.sets) {
        require(!s.key.empty());
        StoreSetting again;
        require(parseStoreSetting(s.text, again).empty());
        require(again.key == s.key && again.value == s.value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkScript(text);
    checkOptions(text);
    return 0;
}

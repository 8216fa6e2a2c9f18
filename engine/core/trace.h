// trace.h - the one place where the engine's observable events are reported.
//
// Scene changes, audio calls, store writes, host calls, skeleton track changes,
// particles, message boxes, log lines and errors all pass through kite::emitTrace().
// Sinks (the headless runner's trace writer, test recorders) subscribe; with no sink
// an emit costs one relaxed atomic load. Safe to call from any thread: sinks are
// called one at a time, in emit order. The sink adds the time stamp it wants.
//
// Kinds and their fields are the headless trace's: "scene" {op, name},
// "sound" {op, file, loop, id, value}, "store" {op, key, type, value},
// "host" {call, arg}, "callback" {name, arg}, "skeleton" {file, op, track, anim, loop},
// "particle" {file, x, y, z}, "message" {title, text}, "log" {text}, "error" {text}.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kite {

using TraceValue = std::variant<bool, int64_t, double, std::string>;

struct TraceEvent {
    std::string kind;
    std::vector<std::pair<std::string, TraceValue>> fields;

    // The field's value, or nullptr.
    const TraceValue* find(std::string_view key) const;
    // Convenience readers for tests: the default when the field is absent or of another type.
    std::string str(std::string_view key) const;
    int64_t integer(std::string_view key, int64_t fallback = 0) const;
    double number(std::string_view key, double fallback = 0) const;
};

using TraceSink = std::function<void(const TraceEvent&)>;

// Returns a handle for removeTraceSink.
int addTraceSink(TraceSink sink);
void removeTraceSink(int handle);
bool traceActive();
// Changes whenever a sink is added or removed: who listens is no longer the same.
unsigned traceSinkGeneration();

struct TraceArg {
    std::string_view key;
    TraceValue value;
    TraceArg(std::string_view k, bool v) : key(k), value(v) {}
    TraceArg(std::string_view k, int v) : key(k), value(int64_t{v}) {}
    TraceArg(std::string_view k, unsigned v) : key(k), value(int64_t{v}) {}
    TraceArg(std::string_view k, long v) : key(k), value(int64_t{v}) {}
    TraceArg(std::string_view k, long long v) : key(k), value(int64_t{v}) {}
    TraceArg(std::string_view k, unsigned long v) : key(k), value(static_cast<int64_t>(v)) {}
    TraceArg(std::string_view k, float v) : key(k), value(double{v}) {}
    TraceArg(std::string_view k, double v) : key(k), value(v) {}
    TraceArg(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
    TraceArg(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
    TraceArg(std::string_view k, const std::string& v) : key(k), value(v) {}
};

void emitTrace(std::string_view kind, std::initializer_list<TraceArg> fields);

// Records every event while alive; for tests.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    std::vector<TraceEvent> events() const;
    std::vector<TraceEvent> ofKind(std::string_view kind) const;
    void clear();

private:
    int handle_;
    struct Impl;
    Impl* impl_;
};

}  // namespace kite

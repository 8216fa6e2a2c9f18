// trace.cpp - the trace sinks: a list of listeners under one recursive lock, so a
// sink may emit while it handles an event.
#include "core/trace.h"

#include <atomic>
#include <mutex>

namespace kite {
namespace {

// Delivers each emitted event to the registered sinks in the order they were added. Adding,
// removing and delivering share one recursive lock, while the sink count and the generation are
// atomics kept beside the list so that they can be read without it. An emit looks at the count
// first and builds the event only when somebody listens. The recorder is a sink too: it copies
// events into storage with its own mutex, which its readers also take.
struct Registry {
    std::recursive_mutex mutex;  // a sink may itself emit (an error while writing)
    std::vector<std::pair<int, TraceSink>> sinks;
    int next = 1;
    std::atomic<int> count{0};
    std::atomic<unsigned> generation{0};  // bumped by every add and remove
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

// Linear search: with duplicate keys the first one wins. The pointer leads into `fields`, so it
// dies with the event or when the fields change.
const TraceValue* TraceEvent::find(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

std::string TraceEvent::str(std::string_view key) const {
    const TraceValue* v = find(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return {};
}

// Flags and doubles convert: true reads as 1, and 2.9 as 2 because the cast cuts towards zero. A
// string gives the fallback.
int64_t TraceEvent::integer(std::string_view key, int64_t fallback) const {
    const TraceValue* v = find(key);
    if (!v) return fallback;
    if (auto* i = std::get_if<int64_t>(v)) return *i;
    if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    if (auto* d = std::get_if<double>(v)) return static_cast<int64_t>(*d);
    return fallback;
}

// Unlike integer(), a bool is not converted here and gives the fallback.
double TraceEvent::number(std::string_view key, double fallback) const {
    const TraceValue* v = find(key);
    if (!v) return fallback;
    if (auto* d = std::get_if<double>(v)) return *d;
    if (auto* i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
    return fallback;
}

int addTraceSink(TraceSink sink) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Handles count up and are not handed out again, so removing one twice cannot hit a later
    // sink.
    const int handle = r.next++;
    r.sinks.emplace_back(handle, std::move(sink));
    r.count.store(static_cast<int>(r.sinks.size()), std::memory_order_relaxed);
    r.generation.fetch_add(1, std::memory_order_relaxed);
    return handle;
}

void removeTraceSink(int handle) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.sinks, [handle](const auto& s) { return s.first == handle; });
    r.count.store(static_cast<int>(r.sinks.size()), std::memory_order_relaxed);
    r.generation.fetch_add(1, std::memory_order_relaxed);
}

unsigned traceSinkGeneration() { return registry().generation.load(std::memory_order_relaxed); }

bool traceActive() { return registry().count.load(std::memory_order_relaxed) > 0; }

void emitTrace(std::string_view kind, std::initializer_list<TraceArg> fields) {
    if (!traceActive()) return;
    TraceEvent event{std::string(kind), {}};
    event.fields.reserve(fields.size());
    // Keys are copied out of their views, so a sink may keep a copy of the event after the
    // caller's strings are gone.
    for (const TraceArg& f : fields) event.fields.emplace_back(std::string(f.key), f.value);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [handle, sink] : r.sinks) sink(event);
}

struct TraceRecorder::Impl {
    mutable std::mutex mutex;
    std::vector<TraceEvent> events;
};

TraceRecorder::TraceRecorder() : impl_(new Impl) {
    handle_ = addTraceSink([impl = impl_](const TraceEvent& e) {
        std::lock_guard lock(impl->mutex);
        impl->events.push_back(e);
    });
}

TraceRecorder::~TraceRecorder() {
    // Unregister first: this waits for the lock that delivery holds, so no other thread is still
    // writing to impl_ when it is deleted.
    removeTraceSink(handle_);
    delete impl_;
}

std::vector<TraceEvent> TraceRecorder::events() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->events;
}

std::vector<TraceEvent> TraceRecorder::ofKind(std::string_view kind) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<TraceEvent> out;
    for (const TraceEvent& e : impl_->events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

void TraceRecorder::clear() {
    std::lock_guard lock(impl_->mutex);
    impl_->events.clear();
}

}  // namespace kite

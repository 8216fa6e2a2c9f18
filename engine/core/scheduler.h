// scheduler.h - timers and per-frame updates on the virtual clock.
//
// A timer belongs to a node and a callback key. The key of a member function is
// derived from its member-function pointer, so arming the same member function
// twice names the same timer; string keys serve lambdas. Arming a key that already
// has a timer only changes its interval (kind, first delay and start time stay), and
// cancelling an absent key does nothing. Timers of a node tick only while the node
// is in the running scene graph and not paused; they end when the node is cleaned
// up (removed from the graph) or destroyed. A repeating interval shorter than a frame
// (the director's frame interval) fires once a step, like an every-step timer, instead
// of many times a frame; longer intervals fire once for each interval a step covers.
// The director owns the one Scheduler and calls tick() once per step. Game thread only.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kite {

class Node;

constexpr unsigned kRepeatForever = 0xffffffffu;
// A long step fires a repeating timer at most this many times.
constexpr unsigned kMaxFiresPerTick = 1000;

// Identity of a callback: the bytes of a member-function pointer, or a name.
struct TimerKey {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};
    std::string name;

    template <class F>
    static TimerKey ofMember(F fn) {
        static_assert(sizeof(F) <= sizeof(bytes), "member-function pointer too large");
        TimerKey k;
        std::memcpy(k.bytes, &fn, sizeof(F));
        return k;
    }
    static TimerKey ofName(std::string_view n) {
        TimerKey k;
        k.name = n;
        return k;
    }
    bool operator==(const TimerKey& o) const {
        return std::memcmp(bytes, o.bytes, sizeof bytes) == 0 && name == o.name;
    }
};

// What a timer calls: a thunk that calls the member function stored in the key,
// or a std::function for named keys. Built once when armed, never per tick.
struct TimerCall {
    void (*thunk)(Node* target, const TimerKey& key, float dt) = nullptr;
    std::function<void(float)> fn;
};

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // First call after `delay` seconds (or `interval` when delay is 0), then every
    // `interval` seconds, `repeat` more times (kRepeatForever: until cancelled).
    // interval 0 = every step. An existing timer for (target, key) only takes the
    // new interval.
    void arm(Node* target, TimerKey key, TimerCall call, float interval, unsigned repeat,
             float delay);
    void cancel(Node* target, const TimerKey& key);
    void cancelAll(Node* target);
    bool isArmed(const Node* target, const TimerKey& key) const;
    // Interval of an armed timer, or -1.
    float intervalOf(const Node* target, const TimerKey& key) const;

    // Per-frame update: node->update(dt) every step, in order of priority (lower
    // first), then of registration.
    void addUpdate(Node* target, int priority = 0);
    void removeUpdate(Node* target);
    bool hasUpdate(const Node* target) const;

    // Intervals below this many seconds fire at most once a step (default 1/60).
    void setFrameInterval(double seconds) { frame_ = seconds; }

    // Advances every live timer and update by dt seconds.
    void tick(float dt);
    // Drops every timer and update (director reset).
    void clear();
    size_t timerCount() const;

private:
    struct Timer {
        Node* target;
        TimerKey key;
        TimerCall call;
        float interval;
        float delay;
        double elapsed;
        unsigned repeat;   // fires left after the first (0: a one-shot timer)
        unsigned fired;
        bool dead;
    };
    struct Update {
        Node* target;
        int priority;
        bool dead;
    };
    Timer* find(const Node* target, const TimerKey& key);
    const Timer* find(const Node* target, const TimerKey& key) const;
    void fire(Timer& t, float dt);
    void compact();

    std::vector<Timer> timers_;
    std::vector<Timer> armedDuringTick_;
    std::vector<Update> updates_;
    std::vector<Update> updatesAddedDuringTick_;
    double frame_ = 1.0 / 60.0;
    bool ticking_ = false;
    bool dirty_ = false;
};

}  // namespace kite

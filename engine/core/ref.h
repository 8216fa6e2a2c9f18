// ref.h - intrusive reference counting for scene-graph objects.
//
// Nodes, actions and frame animations derive from RefCounted. A new object starts
// with one reference; releaseLater() hands that reference to the frame pool, which
// drops it when the director finishes a frame (or when drainReleasePool() is called).
// Whoever keeps an object (a parent for its children, a node for its actions, a
// sequence for its steps) retains it, so `Sprite* s = Sprite::create("a.png");
// layer->addChild(s);` leaves the layer as the only owner. Game thread only.
#pragma once

#include <cstddef>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace kite {

class RefCounted {
public:
    RefCounted();
    // A copy is a new object with its own single reference.
    RefCounted(const RefCounted&);
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted();

    void retain() { ++refs_; }
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands the caller's reference to the frame pool (dropped at the end of the frame).
    void releaseLater();
    int refCount() const { return refs_; }

private:
    int refs_ = 1;
};

// Drops every reference handed to the frame pool since the last drain.
void drainReleasePool();
// Number of references waiting in the frame pool (for tests).
size_t releasePoolSize();
// Number of RefCounted objects alive (for leak tests).
int64_t liveRefCountedObjects();

// Makes a T, runs its init() when it has one (a failed init deletes it and gives
// nullptr) and hands it to the frame pool: the usual body of a static create().
template <class T, class... Args>
T* make(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    if constexpr (requires { { obj->init() } -> std::convertible_to<bool>; }) {
        if (!obj->init()) {
            obj->release();
            return nullptr;
        }
    }
    obj->releaseLater();
    return obj;
}

// Makes a default-constructed T and runs `init(T&)` on it, for types whose init
// takes arguments; otherwise as make().
//     return kite::makeWith<Foo>([&](Foo& f) { return f.initWithFile(file); });
template <class T, class Init>
T* makeWith(Init&& init) {
    T* obj = new T;
    if (!std::forward<Init>(init)(*obj)) {
        obj->release();
        return nullptr;
    }
    obj->releaseLater();
    return obj;
}

// Owning pointer that retains what it holds.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit on purpose
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

}  // namespace kite

// ref.cpp - reference counts and the frame pool.
#include "core/ref.h"

#include <vector>

#include "core/log.h"

namespace kite {
namespace {

// Never destroyed: objects may be released from other static destructors at exit.
std::vector<RefCounted*>& pool() {
    static auto* p = new std::vector<RefCounted*>();
    return *p;
}

int64_t gLive = 0;

}  // namespace

RefCounted::RefCounted() { ++gLive; }
RefCounted::RefCounted(const RefCounted&) : refs_(1) { ++gLive; }
RefCounted::~RefCounted() { --gLive; }

void RefCounted::release() {
    KITE_ASSERT(refs_ > 0, "release of an object without references");
    if (refs_ <= 0) return;
    if (--refs_ == 0) delete this;
}

void RefCounted::releaseLater() { pool().push_back(this); }

void drainReleasePool() {
    std::vector<RefCounted*>& p = pool();
    // Releasing can free objects whose destructors hand more to the pool.
    while (!p.empty()) {
        std::vector<RefCounted*> batch;
        batch.swap(p);
        for (RefCounted* obj : batch) obj->release();
        if (p.empty()) {
            batch.clear();
            p.swap(batch);  // keep the buffer: no allocation next frame
        }
    }
}

size_t releasePoolSize() { return pool().size(); }

int64_t liveRefCountedObjects() { return gLive; }

}  // namespace kite

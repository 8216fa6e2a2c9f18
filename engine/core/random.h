// random.h - the game's random source: one seedable object, two kinds of draw.
//
// next32() gives uniform 32-bit values (a PCG32 generator); lrand48() reproduces the
// classic 48-bit linear congruential sequence exactly (a = 0x5DEECE66D, c = 0xB,
// the high 31 bits of the state), seeded the way srand48() seeds it. seed(n) puts
// both generators in a state that depends on n alone, so a run with a given seed
// repeats; an object made without a seed starts from std::random_device.
//
// Not locked: each instance belongs to one thread. The process-wide instance
// kite::random() is the game thread's.
#pragma once

#include <cstdint>

namespace kite {

class Random {
  public:
    Random();  // unpredictable start
    explicit Random(uint64_t seed) { this->seed(seed); }

    void seed(uint64_t seed);
    // Reseeds from std::random_device.
    void seedUnpredictable();

    // Uniform over all 32-bit values.
    uint32_t next32();
    // The lrand48() sequence: uniform over [0, 2^31).
    long lrand48();

    // next32() % n and lrand48() % n: one draw per decision; 0 when n is 0.
    uint32_t uniform(uint32_t n);
    long uniform48(long n);
    // [0, 1), 24 bits of resolution.
    float unit();
    // [-1, 1], both ends reachable; for particle variance.
    float symmetric();

  private:
    uint64_t pcgState_ = 0;
    uint64_t pcgInc_ = 1;
    uint64_t lcgState_ = 0;
};

// The process-wide instance.
Random& random();

}  // namespace kite

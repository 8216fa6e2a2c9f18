// random.cpp - PCG32 for next32(), the 48-bit LCG for lrand48().
#include "core/random.h"

#include <random>

namespace kite {
namespace {

constexpr uint64_t kLcgA = 0x5DEECE66DULL;
constexpr uint64_t kLcgC = 0xB;
constexpr uint64_t kLcgMask = (1ULL << 48) - 1;
constexpr uint64_t kPcgMul = 6364136223846793005ULL;

// Spreads one seed into independent words for the PCG state and stream.
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random() {
    seedUnpredictable();
}

void Random::seed(uint64_t seed) {
    uint64_t s = seed;
    pcgState_ = 0;
    pcgInc_ = (splitmix64(s) << 1) | 1;
    next32();
    pcgState_ += splitmix64(s);
    next32();
    // srand48(): the seed's low 32 bits become the state's high 32 bits.
    lcgState_ = ((seed & 0xFFFFFFFFULL) << 16) | 0x330E;
}

void Random::seedUnpredictable() {
    std::random_device device;
    seed((uint64_t{device()} << 32) | device());
}

uint32_t Random::next32() {
    const uint64_t old = pcgState_;
    pcgState_ = old * kPcgMul + pcgInc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

long Random::lrand48() {
    lcgState_ = (kLcgA * lcgState_ + kLcgC) & kLcgMask;
    return static_cast<long>(lcgState_ >> 17);
}

uint32_t Random::uniform(uint32_t n) {
    return n == 0 ? 0 : next32() % n;
}

long Random::uniform48(long n) {
    return n <= 0 ? 0 : lrand48() % n;
}

float Random::unit() {
    return static_cast<float>(next32() >> 8) * (1.0f / 16777216.0f);
}

float Random::symmetric() {
    // In double so that both ends come out exactly.
    return static_cast<float>(static_cast<double>(next32() >> 8) / 16777215.0 * 2.0 - 1.0);
}

Random& random() {
    static Random instance;
    return instance;
}

}  // namespace kite

// Random source: the lrand48 sequence against the C library's, repeatability by
// seed, and the ranges of the derived draws.
#include "core/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(Random, Lrand48MatchesTheCLibraryForEachSeed) {
    // srand48 keeps only the low 32 bits of its seed; so must we.
    for (long seed : {0L, 1L, 42L, 0x7FFFFFFFL, 0xFFFFFFFFL, 0x123456789ABCL}) {
        SCOPED_TRACE(seed);
        kite::Random random(static_cast<uint64_t>(seed));
        ::srand48(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(random.lrand48(), ::lrand48()) << "draw " << i;
    }
}

std::vector<uint32_t> draws(kite::Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next32());
    return out;
}

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    kite::Random a(7), b(7), c(8);
    const auto first = draws(a, 64);
    EXPECT_EQ(first, draws(b, 64));
    EXPECT_NE(first, draws(c, 64));
    a.seed(7);  // reseeding restarts both generators
    EXPECT_EQ(draws(a, 64), first);
    kite::Random d(7);
    d.next32();
    d.seed(7);
    kite::Random e(7);
    EXPECT_EQ(d.lrand48(), e.lrand48());
    // Unseeded objects start from the system's entropy: two of them differ.
    kite::Random u1, u2;
    EXPECT_NE(draws(u1, 4), draws(u2, 4));
}

TEST(Random, DerivedDrawsStayInRangeAndAreUnbiased) {
    kite::Random r(99);
    constexpr int kDraws = 140000;
    int buckets[7] = {};
    double unitSum = 0, symSum = 0;
    bool sawHighBit = false;
    for (int i = 0; i < kDraws; ++i) {
        const uint32_t u = r.uniform(7);
        ASSERT_LT(u, 7u);
        ++buckets[u];
        const long l = r.uniform48(7);
        ASSERT_GE(l, 0);
        ASSERT_LT(l, 7);
        const float f = r.unit();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        unitSum += f;
        const float s = r.symmetric();
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
        symSum += s;
        sawHighBit |= (r.next32() >> 31) != 0;
    }
    for (int count : buckets) EXPECT_NEAR(count, kDraws / 7, kDraws / 70);
    EXPECT_NEAR(unitSum / kDraws, 0.5, 0.01);
    EXPECT_NEAR(symSum / kDraws, 0.0, 0.02);
    EXPECT_TRUE(sawHighBit);
    EXPECT_EQ(r.uniform(0), 0u);
    EXPECT_EQ(r.uniform48(0), 0);
}

}  // namespace

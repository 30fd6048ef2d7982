#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace ls {
namespace {

std::vector<int> draws(Random& r, int n, int min, int max) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.range(min, max));
    return out;
}

TEST(RandomTest, ASeedGivesTheSameSequenceEverywhere) {
    Random r(1);
    // Pinned (and checked against a separate implementation of seed_seq and mt19937 as the C++
    // standard defines them): these must not change with the platform or the standard library.
    EXPECT_EQ(draws(r, 12, 0, 7), (std::vector<int>{3, 1, 5, 3, 5, 5, 0, 2, 6, 1, 3, 6}));
    Random same(1);
    Random other(2);
    const std::vector<int> a = draws(same, 100, 0, 1000);
    other.seed(1);
    EXPECT_EQ(a, draws(other, 100, 0, 1000));
}

TEST(RandomTest, ReseedingStartsTheSequenceAgain) {
    Random r(42);
    const std::vector<int> first = draws(r, 50, -10, 10);
    r.seed(42);
    EXPECT_EQ(draws(r, 50, -10, 10), first);
    EXPECT_EQ(r.currentSeed(), 42u);
    r.seed(43);
    EXPECT_NE(draws(r, 50, -10, 10), first);
    // The high half of a 64-bit seed counts too.
    Random low(5), high((std::uint64_t{1} << 32) + 5);
    EXPECT_NE(draws(low, 20, 0, 1000), draws(high, 20, 0, 1000));
}

TEST(RandomTest, RangeEdgeCases) {
    Random r(7);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 4), 5);
    EXPECT_EQ(r.range(INT_MAX, INT_MIN), INT_MAX);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(r.range(0, 1), 0);
        ASSERT_EQ(r.range(-3, -2), -3);
        const int v = r.range(0, 7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        const int wide = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    bool sawMin = false, sawNegative = false, sawPositive = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(INT_MIN, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
        sawMin |= r.range(INT_MIN, INT_MIN + 2) == INT_MIN;
    }
    EXPECT_TRUE(sawMin && sawNegative && sawPositive);
}

TEST(RandomTest, RangeIsUniform) {
    // A span that does not divide 2^32 evenly shows any bias of a plain modulo at this size.
    Random r(99);
    constexpr int kDraws = 70000;
    std::array<int, 7> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(r.range(0, 7))];
    for (int c : counts) EXPECT_NEAR(c, kDraws / 7, kDraws / 7 * 0.05);

    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double u = r.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

}  // namespace
}  // namespace ls

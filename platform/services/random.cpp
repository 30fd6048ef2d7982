#include "platform/services/random.h"

#include <chrono>

namespace ls {

Random::Random()
    : Random(
          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
}

Random::Random(std::uint64_t seed) {
    this->seed(seed);
}

void Random::seed(std::uint64_t seed) {
    seed_ = seed;
    // seed_seq's mixing is fixed by the standard, so all 64 bits count, identically everywhere.
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(seq);
}

std::uint32_t Random::next() {
    return static_cast<std::uint32_t>(engine_());
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Reject the top part of the 2^32 outputs that would make the low values more likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

double Random::unit() {
    // 53 random bits, the precision of a double.
    const std::uint64_t high = next() >> 5;  // 27 bits
    const std::uint64_t low = next() >> 6;   // 26 bits
    return static_cast<double>((high << 26) | low) / static_cast<double>(std::uint64_t{1} << 53);
}

}  // namespace ls

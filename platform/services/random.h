#pragma once
// The game's random numbers: one seedable generator whose sequence for a seed is the same on every
// platform and standard library (Mersenne Twister with our own range mapping: the standard
// distributions' outputs differ between implementations).

#include <cstdint>
#include <random>

namespace ls {

class Random {
public:
    // Seeded from the clock; seed() picks the sequence (the app passes --seed).
    Random();
    explicit Random(std::uint64_t seed);

    void seed(std::uint64_t seed);
    std::uint64_t currentSeed() const { return seed_; }

    // A uniform integer in [min, max); min itself when max <= min.
    int range(int min, int max);
    // A uniform number in [0, 1).
    double unit();
    // The generator's next raw 32-bit output.
    std::uint32_t next();

private:
    std::mt19937 engine_;
    std::uint64_t seed_ = 0;
};

}  // namespace ls

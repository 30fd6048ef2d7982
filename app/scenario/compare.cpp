/*
 * Decides the comparisons of scenario conditions and formats numbers for their messages.
 */
#include "app/scenario/compare.h"

#include <fmt/format.h>

#include <cmath>

namespace ls::scenario {

bool compareNumbers(double found, CompareOp op, double expected) {
    // Every operator shares this tolerance, so they agree with each other: 0.50005 against 0.5 is
    // equal, hence not greater, but greater or equal.
    const bool equal = std::fabs(found - expected) <= kTolerance;
    switch (op) {
        case CompareOp::Eq:
            return equal;
        case CompareOp::Ne:
            return !equal;
        case CompareOp::Lt:
            return found < expected && !equal;
        case CompareOp::Le:
            return found < expected || equal;
        case CompareOp::Gt:
            return found > expected && !equal;
        case CompareOp::Ge:
            return found > expected || equal;
    }
    return false;
}

bool compareEqual(bool equal, CompareOp op) {
    return op == CompareOp::Ne ? !equal : equal;
}

std::string numberText(double value) {
    // Whole numbers below 1e15 fit a long long exactly and print without an exponent.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return fmt::format("{}", static_cast<long long>(value));
    return fmt::format("{:.7g}", value);
}

}  // namespace ls::scenario

#pragma once
// Comparisons of conditions: numbers to within 1e-4, texts and booleans by equality.

#include <string>
#include <string_view>

#include "app/scenario/script.h"

namespace ls::scenario {

inline constexpr double kTolerance = 1e-4;

bool compareNumbers(double found, CompareOp op, double expected);
// Texts and booleans: == and != only (the parser refuses the others).
bool compareEqual(bool equal, CompareOp op);

// A number as messages show it: "2000", "0.5", "1e-05".
std::string numberText(double value);

}  // namespace ls::scenario

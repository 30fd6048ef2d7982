#pragma once
// Evaluates scenario conditions against the running game.

#include <optional>
#include <string>
#include <string_view>

#include "app/scenario/script.h"

namespace ls {
class GameObject;
class Runtime;
}  // namespace ls

namespace ls::scenario {

struct Outcome {
    bool holds = false;
    std::string expected;     // what the condition asks for ("active", "Cash == 2000")
    std::string found;        // what there is ("inactive", "1500")
    std::string unavailable;  // set when the build lacks what the condition reads
};

Outcome evaluate(const Condition& condition, Runtime& runtime);

// A field written `name.x` (.y, .z, .w) reads one part of the vector field `name` as a number:
// the field's name and the part's index, or nothing for a plain name.
struct VectorPart {
    std::string field;
    int index = 0;
};
std::optional<VectorPart> vectorPartOf(std::string_view member);

// Why a tap at the object's centre does not land on it, given the topmost element there.
std::string tapMiss(const GameObject& obj, const GameObject* top);

}  // namespace ls::scenario

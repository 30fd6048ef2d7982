#pragma once
// Runs a scenario's steps on a Runtime and checks what the game shows.

#include <optional>
#include <ostream>

#include "app/scenario/parser.h"
#include "app/scenario/script.h"

namespace ls {
class Registry;
class Runtime;
}  // namespace ls

namespace ls::scenario {

struct Tally {
    int passed = 0;  // expect, until, click and walk steps that passed
    int failed = 0;  // steps that failed (a line each on the report)
};

// The classes, fields and operations the script names, checked against the registry before it
// runs: a name that does not exist makes the scenario unreadable, like a parse error.
std::optional<ReadError> checkNames(const Script& script, const Registry& registry);

// Runs the steps in order on a runtime opened for this script, printing
// "FILE:LINE: step — expected …, found …" for each step that fails. A failing step does not stop
// the run, except `start`.
Tally runSteps(const Script& script, Runtime& runtime, std::ostream& out);

}  // namespace ls::scenario

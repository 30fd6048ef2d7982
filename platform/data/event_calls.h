#pragma once
// The form of one event-list call in a data file, shared by scene files and timeline signals:
//   { "target": "/Managers", "call": "GameManager.ActivityCompleted", "arg": 0.5 }
// `arg` is absent (none), a bool, an integer, a float, a text (a text or an enumeration name),
// an array of 2 to 4 numbers (a vector), { "ref": PATH } (an object or a component) or
// { "asset": NAME }.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "platform/data/registry.h"

namespace ls {

struct ParsedCall {
    std::string target;  // the target path
    std::string call;    // "Type.op"
    const ClassInfo* cls = nullptr;
    std::string op;
    const nlohmann::json* arg = nullptr;  // null when absent
};

// A problem found in a call: the pointer below the call ("/call", "/arg") and the message.
struct CallProblem {
    std::string sub;
    std::string message;
};

// Reads and checks the form of a call: its keys, a known type and operation.
bool parseCall(const nlohmann::json& call, const Registry& registry, ParsedCall& out,
               CallProblem& problem);

// The argument as a value, except references ({ "ref": PATH }: `refPath` is set and the value is
// none; the caller resolves it). False with a problem (sub "/arg...") when malformed.
bool callArgValue(const ParsedCall& parsed, Value& out, std::string& refPath, CallProblem& problem);

// Whether some overload could take an argument of this form (used where targets cannot be
// resolved yet, as in a timeline's signals): refs fit object or component overloads, assets
// fit asset overloads.
bool someOverloadFits(const ParsedCall& parsed, const Registry& registry, CallProblem& problem);

}  // namespace ls

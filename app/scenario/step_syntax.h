#pragma once
// Reading a step: the keyword that picks a row of the step table, and the row's `read`.

#include <filesystem>
#include <optional>
#include <string_view>

#include "app/scenario/cursor.h"
#include "app/scenario/script.h"

namespace ls::scenario {

// The kind of step the keyword starts, if it starts one.
std::optional<Step::Kind> stepKind(std::string_view keyword);

// The step on a line whose first word is its keyword; files it names are looked up in `folder`.
// Throws std::invalid_argument with the reason it cannot be read.
Step parseStep(Step::Kind kind, const Words& words, const std::filesystem::path& folder);

}  // namespace ls::scenario

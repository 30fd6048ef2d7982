#pragma once
// Reads a scenario file into a Script. Stops at the first line that cannot be read (a quote left
// open, an unknown step, a bad argument, a missing file) with its line and the reason.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/script.h"
#include "app/scenario/words.h"

namespace ls::scenario {

struct ReadError {
    int line = 0;  // 0: the file itself could not be read
    std::string reason;
};

struct ReadResult {
    // The scripts to run, each from a fresh start: one, or one per row of a cases table.
    std::vector<Script> runs;
    std::optional<ReadError> error;
};

// `file` names the scenario in messages; files it names are looked up in `folder`.
ReadResult parseScript(std::string_view text, std::string file,
                       const std::filesystem::path& folder);
// Reads and parses the file at `file`.
ReadResult readScript(const std::string& file);

// The parts of a line, exposed for the tests and for `until`/`expect` in other tools.
Literal parseLiteral(const Word& word);
// Throws std::invalid_argument with the reason.
ObjectAddress parseAddress(const Word& word);
Condition parseCondition(const std::vector<Word>& words);

const char* compareOpText(CompareOp op);

}  // namespace ls::scenario

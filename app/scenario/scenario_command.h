#pragma once
// `lifesim scenario FILE...`: runs scenario files headless, each in a fresh temporary data
// directory with fresh settings, and prints a line per failed step and a last line
// "N passed, M failed". The library is `lifesim_scenario`, defined in app/scenario/scenario.cmake
// (app/CMakeLists.txt include()s it), on the run assembly of runtime/.

#include <ostream>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace ls {

// Exit codes: 0 every step passed, 1 some step failed, 2 some scenario could not be read (parse
// error, unknown step, bad argument, missing file) — that scenario does not run, the others do.
// `options.dataDir` is not used: every scenario gets a temporary data directory of its own.
// `options.seed` is the seed of scenarios without a `seed` step (default 1).
int runScenarioCommand(const std::vector<std::string>& files, const CommonOptions& options);
// The same, writing the report to `out` and read errors to `err`.
int runScenarioCommand(const std::vector<std::string>& files, const CommonOptions& options,
                       std::ostream& out, std::ostream& err);

}  // namespace ls

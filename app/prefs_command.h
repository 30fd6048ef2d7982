#pragma once
// `lifesim prefs list | get KEY | reset`: inspect or reset the saved preferences in a data
// directory. Listing and reading never create a store; reset wipes every key, and only with --yes.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace ls {

// `args` are the words after "prefs" ({"list"}, {"get", "Cash"}, {"reset"}); `yes` is --yes.
// Returns the exit code: 0 done, 1 refused or failed (with a message on `err`).
int runPrefsCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                    bool yes, std::ostream& out, std::ostream& err);

}  // namespace ls

#pragma once
// `lifesim check [DIR]`: loads every scene file under DIR/scenes and every asset file under
// DIR/assets with every registered class, checks DIR/config/settings.json and that its first
// scene exists (and a settings file given with --settings over it), and reports every problem,
// one a line ("scenes/X.json:42: /objects/3/...: ..."). Prints a one-line summary at the end.

#include <filesystem>
#include <ostream>

namespace ls {

// Returns 0 when there is no problem, 1 when there is any.
int runCheckCommand(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& settingsFile = {});

}  // namespace ls

#pragma once
// Where the game's content lives: the folder holding scenes/, assets/ and config/. Chosen once
// per run: `--content DIR`, else $LIFESIM_CONTENT_DIR, else the source tree this binary was
// built from, so `build/app/lifesim` works from any working directory.

#include <filesystem>
#include <string>

namespace ls {

struct ContentRootChoice {
    std::filesystem::path path;  // empty when the choice is not a content folder
    std::string error;           // why, naming where the choice came from

    bool ok() const { return error.empty(); }
};

// Picks the folder from `option` (--content; empty = not given), the environment variable and
// the compiled-in source tree, in that order. A folder is a content folder when it holds
// scenes/, assets/ or config/.
ContentRootChoice findContentRoot(const std::string& option);

// The content root of this run: what useContentRoot set, else findContentRoot("")'s choice
// (the source tree when that is no content folder either).
const std::filesystem::path& contentRoot();
void useContentRoot(std::filesystem::path root);

}  // namespace ls

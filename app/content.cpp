/*
 * Picks the content folder and remembers it for the run in one static optional, which
 * contentRoot() fills on first use unless useContentRoot() has set it before.
 */
#include "app/content.h"

#include <fmt/format.h>

#include <cstdlib>
#include <optional>

#ifndef LIFESIM_SOURCE_DIR
#error "LIFESIM_SOURCE_DIR names the source tree (set by app/CMakeLists.txt)"
#endif

namespace ls {

namespace {

// One of the three subfolders is enough, so a partial content folder passes.
bool isContentFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const char* sub : {"scenes", "assets", "config"}) {
        if (std::filesystem::is_directory(dir / sub, ec)) return true;
    }
    return false;
}

ContentRootChoice check(const std::filesystem::path& dir, const char* from) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return {{}, fmt::format("{}: {} is not a folder", from, dir.string())};
    if (!isContentFolder(dir))
        return {{}, fmt::format("{}: {} holds no scenes/, assets/ or config/", from, dir.string())};
    // Made absolute so that a later change of working directory does not move the root.
    return {std::filesystem::absolute(dir, ec), {}};
}

std::optional<std::filesystem::path>& chosen() {
    static std::optional<std::filesystem::path> root;
    return root;
}

}  // namespace

// The first source given decides: a bad --content yields an error, not a fall through to the
// environment. A variable set to nothing counts as unset.
ContentRootChoice findContentRoot(const std::string& option) {
    if (!option.empty()) return check(option, "--content");
    const char* env = std::getenv("LIFESIM_CONTENT_DIR");
    if (env != nullptr && *env != '\0') return check(env, "$LIFESIM_CONTENT_DIR");
    return check(LIFESIM_SOURCE_DIR, "the source tree");
}

// The reference is to the static itself, so a later useContentRoot() changes what it reads.
const std::filesystem::path& contentRoot() {
    std::optional<std::filesystem::path>& root = chosen();
    if (!root) {
        ContentRootChoice c = findContentRoot("");
        root = c.ok() ? c.path : std::filesystem::path(LIFESIM_SOURCE_DIR);
    }
    return *root;
}

void useContentRoot(std::filesystem::path root) {
    chosen() = std::move(root);
}

}  // namespace ls

/*
 * Settles which directory the game writes to and makes sure it can be used. openDataDir() runs the
 * steps in order: gather the candidates from flag and environment, choose the first that counts,
 * then create and check it. Failures travel back as a DataDir whose error text is set, and the
 * first one ends the sequence.
 */
#include "platform/services/data_dir.h"

#include <fmt/format.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace ls {

namespace {

std::string env(const char* name) {
    // getenv() gives null for an unset variable, which must not reach a std::string; unset and
    // empty therefore look the same to chooseDataDir().
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

DataDirSources DataDirSources::fromEnvironment(std::string flag) {
    DataDirSources s;
    s.flag = std::move(flag);
    s.lifesimDataDir = env("LIFESIM_DATA_DIR");
    s.xdgDataHome = env("XDG_DATA_HOME");
    s.home = env("HOME");
    if (s.home.empty()) {
        // getpwuid() returns storage that a later call may overwrite, so the text is copied at
        // once.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) s.home = pw->pw_dir;
    }
    return s;
}

DataDir chooseDataDir(const DataDirSources& s) {
    namespace fs = std::filesystem;
    if (!s.flag.empty()) return {fs::path(s.flag), {}};
    if (!s.lifesimDataDir.empty()) return {fs::path(s.lifesimDataDir), {}};
    if (!s.xdgDataHome.empty() && fs::path(s.xdgDataHome).is_absolute()) {
        return {fs::path(s.xdgDataHome) / "lifesim", {}};
    }
    if (!s.home.empty()) return {fs::path(s.home) / ".local" / "share" / "lifesim", {}};
    return {{},
            "no data directory: there is no home directory; pass --data-dir or set "
            "LIFESIM_DATA_DIR"};
}

DataDir createDataDir(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // If the lookup itself fails, exists() gives false, and create_directories() then supplies the
    // reason.
    if (!fs::exists(path, ec)) {
        fs::create_directories(path, ec);
        if (ec) {
            return {{},
                    fmt::format("cannot create the data directory {}: {}", path.string(),
                                ec.message())};
        }
    } else if (!fs::is_directory(path, ec)) {
        return {{},
                fmt::format("cannot use the data directory {}: it exists and is not a directory",
                            path.string())};
    }
    // Making files in a directory takes both write and search permission, so an existing directory
    // can still be refused here.
    if (access(path.c_str(), W_OK | X_OK) != 0) {
        return {{},
                fmt::format("cannot use the data directory {}: {}", path.string(),
                            std::error_code(errno, std::generic_category()).message())};
    }
    return {path, {}};
}

DataDir openDataDir(const std::string& flag) {
    DataDir chosen = chooseDataDir(DataDirSources::fromEnvironment(flag));
    if (!chosen.ok()) return chosen;
    return createDataDir(chosen.path);
}

}  // namespace ls

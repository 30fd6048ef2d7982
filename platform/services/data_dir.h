#pragma once
// Where the game keeps what it writes (preferences, the analytics record, the log file):
// --data-dir, else $LIFESIM_DATA_DIR, else $XDG_DATA_HOME/lifesim, else ~/.local/share/lifesim.

#include <filesystem>
#include <string>

namespace ls {

// The places a data directory can come from; an empty text counts as not given.
struct DataDirSources {
    std::string flag;            // --data-dir
    std::string lifesimDataDir;  // $LIFESIM_DATA_DIR
    std::string xdgDataHome;     // $XDG_DATA_HOME (ignored when relative, as XDG asks)
    std::string home;            // $HOME, else the user's home from the password database

    static DataDirSources fromEnvironment(std::string flag);
};

struct DataDir {
    std::filesystem::path path;  // empty when none could be named or made
    std::string error;           // why, naming the path and the reason

    bool ok() const { return error.empty(); }
};

// Picks the directory by the order above, without touching the file system.
DataDir chooseDataDir(const DataDirSources& sources);
// Creates `path` (and its parents) unless it is there; fails when it is not a writable directory.
DataDir createDataDir(const std::filesystem::path& path);
// Both: what the app uses at launch.
DataDir openDataDir(const std::string& flag);

}  // namespace ls

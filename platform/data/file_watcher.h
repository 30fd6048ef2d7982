#pragma once
// Notices content files that change on disk while the game runs, by polling: each poll compares
// the modification time and size of every matching file under the watched folders with what the
// previous poll saw. Polling needs nothing from the system and, for a few hundred content files
// looked at twice a second, costs far less than a frame.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ls {

class FileWatcher {
public:
    // Watches the files under `folders` (recursively) whose extension is one of `extensions`
    // (".json"); a folder that does not exist is watched for files appearing in it. Takes stock
    // at once, so the first poll reports only what changed after construction.
    FileWatcher(std::vector<std::filesystem::path> folders, std::vector<std::string> extensions);

    // The files added, changed or removed since the last poll, in path order.
    std::vector<std::filesystem::path> poll();

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::filesystem::path, Stamp> scan() const;

    std::vector<std::filesystem::path> folders_;
    std::vector<std::string> extensions_;
    std::map<std::filesystem::path, Stamp> seen_;
};

}  // namespace ls

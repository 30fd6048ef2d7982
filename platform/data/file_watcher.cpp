/*
 * Finds changed files by comparing snapshots of path, time and size. scan() takes a snapshot, and
 * poll() compares a new one with `seen_` and then keeps it, so a change is reported by one poll
 * only. Nothing runs between polls.
 */
#include "platform/data/file_watcher.h"

#include <algorithm>
#include <system_error>

namespace ls {

// scan() reads folders_ and extensions_, so seen_ must be declared after both. Files already
// present now are not reported by the first poll.
FileWatcher::FileWatcher(std::vector<std::filesystem::path> folders,
                         std::vector<std::string> extensions)
    : folders_(std::move(folders)), extensions_(std::move(extensions)), seen_(scan()) {}

std::map<std::filesystem::path, FileWatcher::Stamp> FileWatcher::scan() const {
    std::map<std::filesystem::path, Stamp> found;
    for (const std::filesystem::path& folder : folders_) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        // A file removed between listing and reading its time is simply not seen this time.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::filesystem::path& path = it->path();
            const std::string ext = path.extension().string();
            // Exact match, dot included: ".json" matches, "json" and ".JSON" do not.
            if (std::find(extensions_.begin(), extensions_.end(), ext) == extensions_.end())
                continue;
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc)) continue;
            Stamp stamp;
            stamp.time = it->last_write_time(fileEc);
            stamp.size = it->file_size(fileEc);
            if (!fileEc) found[path] = stamp;
        }
    }
    return found;
}

std::vector<std::filesystem::path> FileWatcher::poll() {
    std::map<std::filesystem::path, Stamp> now = scan();
    std::vector<std::filesystem::path> changed;
    for (const auto& [path, stamp] : now) {
        const auto it = seen_.find(path);
        if (it == seen_.end() || !(it->second == stamp)) changed.push_back(path);
    }
    // Catches removed files; a renamed one thus appears under both its old and new path.
    for (const auto& [path, stamp] : seen_) {
        if (!now.contains(path)) changed.push_back(path);
    }
    std::sort(changed.begin(), changed.end());
    seen_ = std::move(now);
    return changed;
}

}  // namespace ls

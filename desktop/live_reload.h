#pragma once
// Live reload in `lifesim play --dev`: watches the scene files, prefabs and asset files under the
// content root and, twice a second of real time, hands what changed to the scene manager between
// frames. A file with problems is not applied: the running scene goes on, and the problems stay
// here for the inspector (they are in the log too) until a later reload works. What the content
// checks find in the changed files stays here too (ReloadReport::checks), without stopping them.

#include <chrono>
#include <optional>

#include "platform/data/file_watcher.h"
#include "platform/data/scene_manager.h"

namespace ls {

class LiveReload {
public:
    explicit LiveReload(SceneManager& scenes);

    // Between frames: looks for changes when half a second has passed since it last looked.
    void poll();

    // The last reload that ran, if any.
    const std::optional<ReloadReport>& last() const { return last_; }
    int reloads() const { return reloads_; }

private:
    SceneManager& scenes_;
    FileWatcher watcher_;
    std::chrono::steady_clock::time_point nextLook_;
    std::optional<ReloadReport> last_;
    int reloads_ = 0;
};

}  // namespace ls

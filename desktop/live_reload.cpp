/*
 * Throttles a file watcher by the steady clock and keeps the scene manager's latest reload report.
 */
#include "desktop/live_reload.h"

namespace ls {

namespace {
constexpr std::chrono::milliseconds kLookEvery{500};
}

LiveReload::LiveReload(SceneManager& scenes)
    : scenes_(scenes),
      watcher_({scenes.contentRoot() / "scenes", scenes.contentRoot() / "assets"}, {".json"}),
      nextLook_(std::chrono::steady_clock::now() + kLookEvery) {}

void LiveReload::poll() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextLook_) return;
    // Counted from now, not from the missed deadline, so a long stall brings one look, not
    // several.
    nextLook_ = now + kLookEvery;
    std::vector<std::filesystem::path> changed = watcher_.poll();
    if (changed.empty()) return;
    last_ = scenes_.reload(std::move(changed));
    ++reloads_;
}

}  // namespace ls

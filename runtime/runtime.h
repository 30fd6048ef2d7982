#pragma once
// The headless run assembly shared by `lifesim scenario`, `autoplay` and `play`: opens the
// services (and installs them as services()), builds the registry, creates the World with its
// systems and runs frames at the fixed frame time. A run is deterministic: fixed frame time,
// seeded random numbers.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/result.h"
#include "platform/data/source.h"
#include "platform/services/settings.h"

namespace ls {

class EventSystem;
class GuiSystem;
class PointerInput;
class Registry;
class SceneManager;
class World;
struct Services;
class ServicesScope;

// The options every `lifesim` command takes.
struct CommonOptions {
    std::string dataDir;                // --data-dir
    std::string settingsFile;           // --settings FILE
    std::optional<std::uint64_t> seed;  // --seed N
    std::optional<LogLevel> logLevel;   // --log-level
};

// What the parts above the engine core (ads, analytics) tell scenarios and the autoplay bot about
// their state: the seam between the scenario runner and those parts, which it never includes.
// Each member stays empty until the part that answers it is in the build; its set-up
// (installGameParts in runtime/runtime.cpp) fills it in. A scenario step that needs an empty one
// fails with "not available in this build: ...". The SDK stand-ins answer all four today.
struct GameProbes {
    // The names of the analytics events logged during this run, oldest first.
    std::function<std::vector<std::string>()> loggedEvents;
    // Whether the banner at a position is shown: "TL", "TR", "BL", "BR" (the corners) or "PANEL".
    std::function<bool(std::string_view position)> bannerShown;
    // Whether a full-screen ad (interstitial or video) is showing.
    std::function<bool()> adShowing;
    // Acts on the full-screen ad showing: "close", "finish", "skip" or "fail". Returns why it
    // could not (no ad showing, a kind of ad that cannot be skipped), empty when done.
    std::function<std::string(std::string_view action)> actOnAd;
};

struct RuntimeConfig {
    std::filesystem::path contentRoot;  // holds scenes/, assets/, config/
    std::filesystem::path dataDir;      // created when missing
    Settings settings;                  // loaded and overridden already
    std::uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;  // real seconds per frame
    bool headless = true;
    bool openLogFile = true;  // also write the log to lifesim.log in the data directory
    // Scene names that load another file (scenarios' `map`).
    std::vector<std::pair<std::string, std::filesystem::path>> sceneMaps;
};

class Runtime {
public:
    // Everything a run needs, or why it cannot start (the data directory cannot be made).
    static Result<std::unique_ptr<Runtime>> open(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    World& world() const { return *world_; }
    Registry& registry() const { return *registry_; }
    Services& services() const { return *services_; }
    SceneManager& scenes() const { return *scenes_; }
    EventSystem& events() const { return *events_; }
    GuiSystem& gui() const { return *gui_; }
    // Where every pointer on the screen goes in (runtime/pointer_input.h): the window's, a
    // scenario's and the random player's alike.
    PointerInput& pointers() const { return *pointers_; }
    GameProbes& probes() { return probes_; }
    const GameProbes& probes() const { return probes_; }
    const RuntimeConfig& config() const { return config_; }
    // Problems in the asset catalog, found when the run opened (also logged).
    const std::vector<DataError>& catalogErrors() const { return catalogErrors_; }

    // One frame at the fixed frame time.
    void step();
    void step(int frames);
    // The whole frames that cover `seconds` of real time (at least 0).
    int framesFor(double seconds) const;

private:
    struct Key {};  // only open() names it: a Runtime comes from open()

public:
    explicit Runtime(Key);

private:
    RuntimeConfig config_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<ServicesScope> scope_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<World> world_;
    SceneManager* scenes_ = nullptr;
    EventSystem* events_ = nullptr;
    GuiSystem* gui_ = nullptr;
    std::unique_ptr<PointerInput> pointers_;
    GameProbes probes_;
    std::vector<DataError> catalogErrors_;
};

// The settings of a run: their defaults, then the deployed config/settings.json under
// `contentRoot`, then `settingsFile` when given. Returns the errors, each naming file and key.
std::vector<std::string> loadRunSettings(Settings& settings,
                                         const std::filesystem::path& contentRoot,
                                         const std::filesystem::path& settingsFile);

}  // namespace ls

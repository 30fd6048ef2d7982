#pragma once
// The services of one run: settings, preferences, device and random numbers, opened together
// and reached by game code through services(), the one named singleton. The app and the scenario
// runner each open a bundle per run and install it with a ServicesScope for the run's length.

#include "platform/prefs/prefs_store.h"
#include "platform/services/device.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ls {

struct ServicesConfig {
    std::filesystem::path dataDir;      // created when missing
    Settings settings;                  // already loaded and overridden
    std::optional<std::uint64_t> seed;  // from the clock when absent
    bool headless = true;
    PrefsDurability durability = PrefsDurability::ProcessCrash;
};

struct Services;

struct OpenedServices {
    std::unique_ptr<Services> services;  // null on failure
    std::string error;                   // why, when it failed
};

struct Services {
    std::filesystem::path dataDir;
    Settings settings;
    PrefsStore prefs;
    Device device;
    Random random;

    // Creates the data directory and opens the store in it. Fails only when the directory cannot
    // be made; a store that cannot be used falls back as PrefsStore::open says.
    static OpenedServices open(const ServicesConfig& config);

    Services(std::filesystem::path dataDir, Settings settings, PrefsStore prefs, Device device,
             Random random);
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
};

// The installed bundle; throws std::logic_error when no ServicesScope is alive.
Services& services();
bool hasServices();

// Installs a bundle as services() for its lifetime, then puts back what was there before.
class ServicesScope {
public:
    explicit ServicesScope(Services& installed);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    Services* previous_;
};

}  // namespace ls

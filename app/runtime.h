#pragma once
// The headless run assembly shared by `lifesim scenario`, `autoplay` and `play`: opens the
// services, builds the registry, creates the World with its systems and runs frames at the fixed
// frame time, deterministically (fixed frame time, seeded random).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/log.h"

namespace ls {

// The options every `lifesim` command takes.
struct CommonOptions {
    std::string dataDir;                // --data-dir
    std::string settingsFile;           // --settings FILE
    std::optional<std::uint64_t> seed;  // --seed N
    std::optional<LogLevel> logLevel;   // --log-level
};

}  // namespace ls

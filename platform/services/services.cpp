/*
 * Builds the bundle of services for one run and keeps the pointer through which services() reaches
 * it. Opening goes directory first, since the preferences file lives inside it. A ServicesScope
 * only borrows the bundle, so the bundle must outlive the scope.
 */
#include "platform/services/services.h"

#include "platform/services/data_dir.h"

#include <stdexcept>

namespace ls {

namespace {

Services* current = nullptr;

}  // namespace

Services::Services(std::filesystem::path dataDir_, Settings settings_, PrefsStore prefs_,
                   Device device_, Random random_)
    : dataDir(std::move(dataDir_)),
      settings(std::move(settings_)),
      prefs(std::move(prefs_)),
      device(std::move(device_)),
      random(std::move(random_)) {}

OpenedServices Services::open(const ServicesConfig& config) {
    const DataDir dir = createDataDir(config.dataDir);
    if (!dir.ok()) return {nullptr, dir.error};
    PrefsStore prefs = PrefsStore::open(dir.path / PrefsStore::kFileName, config.durability);
    Device device(DeviceConfig::fromSettings(config.settings, config.headless));
    // The test is for presence, not value, so a given seed of 0 is used as it is.
    Random random = config.seed ? Random(*config.seed) : Random();
    return {std::make_unique<Services>(dir.path, config.settings, std::move(prefs),
                                       std::move(device), std::move(random)),
            {}};
}

Services& services() {
    if (!current) {
        throw std::logic_error("no services are installed: open them and hold a ServicesScope");
    }
    return *current;
}

bool hasServices() {
    return current != nullptr;
}

ServicesScope::ServicesScope(Services& installed) : previous_(current) {
    current = &installed;
}

ServicesScope::~ServicesScope() {
    // Putting the earlier pointer back lets scopes nest, provided they end in the reverse order of
    // their creation. The outermost one normally restores null, after which services() throws
    // again.
    current = previous_;
}

}  // namespace ls

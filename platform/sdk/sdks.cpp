#include "platform/sdk/sdks.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/core/world.h"
#include "platform/services/services.h"
#include "platform/services/settings.h"

namespace ls::sdk {

namespace {

Sdks* current = nullptr;
// Incremented before use, so the first bundle gets 1 and 0 stays free to mean that none is
// installed.
std::atomic<std::uint64_t> runsMade{0};

// Spreads one run seed into independent seeds for each stand-in (splitmix64).
std::uint64_t derive(std::uint64_t seed, std::uint64_t stream) {
    // The + 1 keeps seed 0 with stream 0 from starting at zero, which the mixing steps below would
    // leave at zero.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (stream + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Any other text, including a misspelt one, counts as Finished.
ShowResult resultNamed(const std::string& name) {
    if (name == "skipped") return ShowResult::Skipped;
    if (name == "failed") return ShowResult::Failed;
    return ShowResult::Finished;
}

}  // namespace

SdkConfig SdkConfig::fromSettings(const Settings& settings, std::uint64_t seed,
                                  std::filesystem::path dataDir, bool headless) {
    SdkConfig c;
    const double fullscreen = settings.getFloat("ads.fullscreenSeconds");
    c.display.bannerLoadSeconds = settings.getFloat("ads.banner.loadSeconds");
    c.display.bannerFill = settings.getFloat("ads.banner.fill");
    c.display.interstitialLoadSeconds = settings.getFloat("ads.interstitial.loadSeconds");
    c.display.interstitialFill = settings.getFloat("ads.interstitial.fill");
    c.display.fullscreenSeconds = fullscreen;
    c.display.autoClose = headless;
    c.display.seed = derive(seed, 0);

    c.video.supported = settings.getBool("ads.video.supported");
    c.video.initSeconds = settings.getFloat("ads.video.initSeconds");
    c.video.readySeconds = settings.getFloat("ads.video.readySeconds");
    c.video.fill = settings.getFloat("ads.video.fill");
    c.video.result = resultNamed(settings.getText("ads.video.result"));
    c.video.fullscreenSeconds = fullscreen;
    c.video.autoClose = headless;
    // Video banners have no settings of their own here; they follow the ordinary banner's load
    // time and fill, but draw from a separate seed.
    c.video.bannerLoadSeconds = c.display.bannerLoadSeconds;
    c.video.bannerFill = c.display.bannerFill;
    c.video.seed = derive(seed, 1);

    c.dataDir = std::move(dataDir);
    return c;
}

SdkConfig SdkConfig::fromServices(const Services& services) {
    return fromSettings(services.settings, services.random.currentSeed(), services.dataDir,
                        services.device.isHeadless());
}

Sdks::Sdks(const SdkConfig& config)
    : analytics_(config.dataDir),
      display_(config.display),
      video_(config.video),
      run_(++runsMade) {}

void Sdks::advance(double realSeconds) {
    // Display ads move first, so interstitial handlers due this frame have run before the video
    // clock advances.
    display_.advance(realSeconds);
    video_.advance(realSeconds);
}

Sdks& sdks() {
    if (current == nullptr) {
        throw std::logic_error("no ad or analytics SDK is running: the World has no SdkSystem");
    }
    return *current;
}

bool hasSdks() {
    return current != nullptr;
}

std::uint64_t currentSdkRun() {
    return current != nullptr ? current->run() : 0;
}

// previous_ is read from `current` in the initializer list, before the body overwrites it. If
// building the bundle throws, the installed pointer is unchanged.
SdkSystem::SdkSystem(const SdkConfig& config)
    : sdks_(std::make_unique<Sdks>(config)), previous_(current) {
    current = sdks_.get();
}

SdkSystem::~SdkSystem() {
    // Runs before sdks_ is destroyed, so `current` no longer names this bundle while its members
    // are torn down. When another bundle is installed, the pointer is left alone.
    if (current == sdks_.get()) current = previous_;
}

void SdkSystem::input(World& world) {
    // Takes the unscaled frame time, so ad loads and closings do not follow the game's time scale.
    sdks_->advance(world.time().unscaledDeltaTime);
}

}  // namespace ls::sdk

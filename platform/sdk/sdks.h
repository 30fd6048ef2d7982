#pragma once
// The SDK stand-ins of one run, and the system that drives them.
//
// `SdkSystem` is added to the World by the runtime. It owns the run's stand-ins and installs
// them as sdks() for its lifetime (putting back what was there before), and once a frame, in the
// input phase, moves their clocks on by the frame's real time: the interstitial events of the
// frame come from the display-ad worker then, and video results are delivered on the main thread.
//
// Game code reaches the stand-ins through sdks(), the one named singleton of this layer.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/core/system.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/display_ads.h"
#include "platform/sdk/video_ads.h"

namespace ls {

class Settings;
struct Services;

namespace sdk {

struct SdkConfig {
    DisplayAdsConfig display;
    VideoAdsConfig video;
    std::filesystem::path dataDir;  // where analytics.sqlite goes; empty: nowhere

    // From the `ads.*` settings. `seed` is the run's seed: each stand-in draws from a generator
    // of its own derived from it. `headless`: full-screen ads close by themselves.
    static SdkConfig fromSettings(const Settings& settings, std::uint64_t seed,
                                  std::filesystem::path dataDir, bool headless);
    // The same from a run's services (their settings, seed, data directory and device).
    static SdkConfig fromServices(const Services& services);
};

class Sdks {
public:
    explicit Sdks(const SdkConfig& config);

    DisplayAds& display() { return display_; }
    VideoAds& video() { return video_; }
    AnalyticsSdk& analytics() { return analytics_; }
    const DisplayAds& display() const { return display_; }
    const VideoAds& video() const { return video_; }
    const AnalyticsSdk& analytics() const { return analytics_; }

    // Main thread, once a frame.
    void advance(double realSeconds);

    // Numbers the bundles made in this process, from 1: what is kept per run keys on it.
    std::uint64_t run() const { return run_; }

private:
    // Analytics first: it goes last, after the ad SDKs whose handlers may log.
    AnalyticsSdk analytics_;
    DisplayAds display_;
    VideoAds video_;
    std::uint64_t run_;
};

// The installed stand-ins; throws std::logic_error when no SdkSystem is alive.
Sdks& sdks();
bool hasSdks();
// The run number of the installed stand-ins, 0 when there are none.
std::uint64_t currentSdkRun();

class SdkSystem : public System {
public:
    explicit SdkSystem(const SdkConfig& config);
    ~SdkSystem() override;
    SdkSystem(const SdkSystem&) = delete;
    SdkSystem& operator=(const SdkSystem&) = delete;

    Sdks& sdks() { return *sdks_; }
    const Sdks& sdks() const { return *sdks_; }

    void input(World& world) override;

private:
    std::unique_ptr<Sdks> sdks_;
    Sdks* previous_;
};

}  // namespace sdk
}  // namespace ls

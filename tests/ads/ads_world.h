#pragma once
// A run for the ad classes' tests: services over a fresh data directory, a World with the SDK
// stand-ins and the immediate-mode GUI, and quick ad timings (banners 0.1 s, interstitials 0.5 s,
// video initialisation 0.2 s and readiness 0.2 s after it, full-screen ads 1 s).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/sdk/sdk_state.h"
#include "platform/sdk/sdks.h"
#include "platform/services/services.h"
#include "platform/ui/gui.h"
#include "tests/support/temp_dir.h"

namespace ls::test {

using SettingList = std::vector<std::pair<std::string, nlohmann::json>>;
// One setting override; a text value spelled out this way cannot be mistaken for a list.
inline std::pair<std::string, nlohmann::json> setting(std::string key, nlohmann::json value) {
    return {std::move(key), std::move(value)};
}

class AdsWorld {
public:
    explicit AdsWorld(const SettingList& overrides = {}, std::filesystem::path dataDir = {}) {
        ServicesConfig config;
        config.dataDir = dataDir.empty() ? dir_.path() : std::move(dataDir);
        config.seed = 1;
        const SettingList quick = {{"ads.banner.loadSeconds", 0.1},
                                   {"ads.interstitial.loadSeconds", 0.5},
                                   {"ads.video.initSeconds", 0.2},
                                   {"ads.video.readySeconds", 0.2},
                                   {"ads.fullscreenSeconds", 1.0}};
        for (const auto* list : {&quick, &overrides}) {
            for (const auto& [key, value] : *list) {
                EXPECT_EQ(config.settings.set(key, value), "") << key;
            }
        }
        OpenedServices opened = Services::open(config);
        EXPECT_TRUE(opened.services) << opened.error;
        services_ = std::move(opened.services);
        scope_ = std::make_unique<ServicesScope>(*services_);
        world_ = std::make_unique<World>();
        gui_ = &world_->addSystem<GuiSystem>();
        sdk_ = &world_->addSystem<sdk::SdkSystem>(sdk::SdkConfig::fromServices(*services_));
        logRecord::clear();
    }
    ~AdsWorld() {
        pending_.reset();
        world_.reset();  // components first, while the services are still there
        scope_.reset();
    }

    World& world() { return *world_; }
    Services& services() { return *services_; }
    PrefsStore& prefs() { return services_->prefs; }
    sdk::Sdks& sdks() { return sdk_->sdks(); }
    sdk::SdkState state() { return sdk::SdkState(sdk_->sdks()); }
    GuiSystem& gui() { return *gui_; }
    const std::filesystem::path& dataDir() const { return services_->dataDir; }

    // Builds a scene offline; `live()` swaps it in (creating its components).
    GameObject& object(std::string name) { return pending().createRoot(std::move(name)); }
    void live() { world_->setActiveSceneNow(std::move(pending_)); }
    void loadEmptyScene(std::string name = "Empty") {
        world_->setActiveSceneNow(world_->newScene(std::move(name)));
    }
    void sceneName(std::string name) { pendingName_ = std::move(name); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world_->step();
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    static std::size_t logged(std::string_view text) { return logRecord::count(text); }
    static std::size_t logged(LogLevel level, std::string_view text) {
        return logRecord::count(text, &level);
    }

private:
    Scene& pending() {
        if (!pending_) pending_ = world_->newScene(pendingName_);
        return *pending_;
    }

    TempDir dir_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<ServicesScope> scope_;
    std::unique_ptr<World> world_;
    GuiSystem* gui_ = nullptr;
    sdk::SdkSystem* sdk_ = nullptr;
    std::unique_ptr<Scene> pending_;
    std::string pendingName_ = "Game";
};

}  // namespace ls::test

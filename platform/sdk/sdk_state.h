#pragma once
// A read-only view of what the SDK stand-ins show, for the scenario runner and the desktop, and
// the actions a player (or a scenario's `ad close|finish|skip|fail`) takes on a full-screen ad.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdks.h"

namespace ls::sdk {

// Banner places as scenarios name them: the four corners, and PANEL for a banner at a custom
// position.
enum class BannerArea { TopLeft, TopRight, BottomLeft, BottomRight, Panel };
// "TL", "TR", "BL", "BR", "PANEL"; false for anything else.
bool parseBannerArea(std::string_view word, BannerArea& out);
const char* bannerAreaName(BannerArea area);

enum class AdAction { Close, Finish, Skip, Fail };
// "close", "finish", "skip", "fail"; false for anything else.
bool parseAdAction(std::string_view word, AdAction& out);

class SdkState {
public:
    explicit SdkState(Sdks& sdks) : sdks_(sdks) {}

    // Every banner view there is (shown or not), in creation order.
    std::vector<BannerSnapshot> banners() const;
    // Whether some banner view of that area is on screen now.
    bool bannerShown(BannerArea area) const;
    VideoBannerSnapshot videoBanner() const;

    // The full-screen ads covering the game, bottom first; the last one is what acts apply to.
    std::vector<FullscreenSnapshot> fullscreenAds() const;
    bool adShowing() const;
    // Acts on the top full-screen ad; the outcome (interstitial closed event, video result)
    // arrives at the next frame. Returns empty when done, else why not. Closing a video before
    // its length (ads.fullscreenSeconds) skips it, after it finishes it; an interstitial only
    // closes.
    std::string act(AdAction action);

    // This run's analytics event names, in the order logged.
    std::vector<std::string> events() const;
    std::size_t countEvent(std::string_view name) const;
    // Whether `names` were logged in this order (others may come between).
    bool loggedInOrder(const std::vector<std::string>& names) const;

private:
    Sdks& sdks_;
};

// Fills in what the scenario runner and the bot ask of the ad and analytics layer: any struct
// with the members below (the runtime's GameProbes). The runtime adds the system and the probes
// together:
//
//     auto& ads = world.addSystem<sdk::SdkSystem>(sdk::SdkConfig::fromServices(services));
//     sdk::fillProbes(ads.sdks(), probes);
template <class Probes>
void fillProbes(Sdks& sdks, Probes& probes) {
    probes.loggedEvents = [&sdks] { return SdkState(sdks).events(); };
    probes.bannerShown = [&sdks](std::string_view position) {
        BannerArea area;
        return parseBannerArea(position, area) && SdkState(sdks).bannerShown(area);
    };
    probes.adShowing = [&sdks] { return SdkState(sdks).adShowing(); };
    probes.actOnAd = [&sdks](std::string_view word) -> std::string {
        AdAction action;
        if (!parseAdAction(word, action)) {
            return "unknown ad action \"" + std::string(word) + "\" (close, finish, skip, fail)";
        }
        return SdkState(sdks).act(action);
    };
}

}  // namespace ls::sdk

#include "platform/sdk/sdk_state.h"

#include <algorithm>
#include <utility>

namespace ls::sdk {

// Matching is exact and case-sensitive. On false `out` is left unwritten, so a caller must test
// the result before reading it.
bool parseBannerArea(std::string_view word, BannerArea& out) {
    static constexpr std::pair<std::string_view, BannerArea> kAreas[] = {
        {"TL", BannerArea::TopLeft},    {"TR", BannerArea::TopRight},
        {"BL", BannerArea::BottomLeft}, {"BR", BannerArea::BottomRight},
        {"PANEL", BannerArea::Panel},
    };
    for (const auto& [name, area] : kAreas) {
        if (word == name) {
            out = area;
            return true;
        }
    }
    return false;
}

const char* bannerAreaName(BannerArea area) {
    switch (area) {
        case BannerArea::TopLeft:
            return "TL";
        case BannerArea::TopRight:
            return "TR";
        case BannerArea::BottomLeft:
            return "BL";
        case BannerArea::BottomRight:
            return "BR";
        case BannerArea::Panel:
            return "PANEL";
    }
    // Reached only by a value outside the enum; parseBannerArea() does not accept this text back.
    return "?";
}

bool parseAdAction(std::string_view word, AdAction& out) {
    if (word == "close")
        out = AdAction::Close;
    else if (word == "finish")
        out = AdAction::Finish;
    else if (word == "skip")
        out = AdAction::Skip;
    else if (word == "fail")
        out = AdAction::Fail;
    else
        return false;
    return true;
}

namespace {
AdPosition positionOf(BannerArea area) {
    switch (area) {
        case BannerArea::TopLeft:
            return AdPosition::TopLeft;
        case BannerArea::TopRight:
            return AdPosition::TopRight;
        case BannerArea::BottomLeft:
            return AdPosition::BottomLeft;
        case BannerArea::BottomRight:
            return AdPosition::BottomRight;
        case BannerArea::Panel:
            return AdPosition::Custom;
    }
    // The switch covers every named area; this return only gives other values a defined result.
    return AdPosition::Custom;
}
}  // namespace

std::vector<BannerSnapshot> SdkState::banners() const {
    return sdks_.display().banners();
}

// PANEL compares against Custom, so a shown banner at any custom coordinates counts, wherever it
// sits.
bool SdkState::bannerShown(BannerArea area) const {
    const AdPosition position = positionOf(area);
    const std::vector<BannerSnapshot> all = banners();
    return std::any_of(all.begin(), all.end(), [&](const BannerSnapshot& b) {
        return b.position == position && b.shown();
    });
}

VideoBannerSnapshot SdkState::videoBanner() const {
    return sdks_.video().banner();
}

std::vector<FullscreenSnapshot> SdkState::fullscreenAds() const {
    std::vector<FullscreenSnapshot> all = sdks_.display().fullscreen();
    if (auto video = sdks_.video().fullscreen()) all.push_back(*video);
    // Stable, so ads with equal openedAt keep the order they were gathered in: an interstitial and
    // a video both opened at 5.0 leave the video last, and therefore on top.
    std::stable_sort(all.begin(), all.end(),
                     [](const FullscreenSnapshot& a, const FullscreenSnapshot& b) {
                         return a.openedAt < b.openedAt;
                     });
    return all;
}

bool SdkState::adShowing() const {
    return !fullscreenAds().empty();
}

std::string SdkState::act(AdAction action) {
    const std::vector<FullscreenSnapshot> all = fullscreenAds();
    if (all.empty()) return "no full-screen ad is showing";
    const FullscreenSnapshot& top = all.back();
    if (top.kind == FullscreenKind::Interstitial) {
        if (action != AdAction::Close) {
            return "the ad showing is an interstitial, which can only be closed";
        }
        // The top of the merged list is an interstitial here, so it is also the display SDK's own
        // top one, which is the one this call closes.
        sdks_.display().closeFullscreen();
        return {};
    }
    ShowResult result = ShowResult::Finished;
    switch (action) {
        case AdAction::Close:
            // The small tolerance absorbs rounding in summed frame times: with a length of 3.0,
            // 2.9999999999 seconds shown still counts as Finished, while 2.9 gives Skipped.
            result = top.secondsShown + 1e-9 >= sdks_.video().fullscreenLength()
                         ? ShowResult::Finished
                         : ShowResult::Skipped;
            break;
        case AdAction::Finish:
            result = ShowResult::Finished;
            break;
        case AdAction::Skip:
            result = ShowResult::Skipped;
            break;
        case AdAction::Fail:
            result = ShowResult::Failed;
            break;
    }
    sdks_.video().endShowing(result);
    return {};
}

std::vector<std::string> SdkState::events() const {
    return sdks_.analytics().events();
}

std::size_t SdkState::countEvent(std::string_view name) const {
    const std::vector<std::string> all = events();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), name));
}

// Greedy subsequence search: each name is looked for after the previous match. With a, b, c
// logged, {a, c} holds and {c, a} does not. An empty list is always in order.
bool SdkState::loggedInOrder(const std::vector<std::string>& names) const {
    const std::vector<std::string> all = events();
    auto at = all.begin();
    for (const std::string& name : names) {
        at = std::find(at, all.end(), name);
        if (at == all.end()) return false;
        // Steps past the match so that one logged event cannot satisfy two names: {a, a} needs a
        // logged twice.
        ++at;
    }
    return true;
}

}  // namespace ls::sdk

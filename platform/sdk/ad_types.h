#pragma once
// Types shared by the ad SDK stand-ins and what reads their state (the desktop, the scenario
// runner): ad sizes, placements, requests, and snapshots of what is on screen.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ls::sdk {

struct AdSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};
// The banner SDK's named sizes.
inline constexpr AdSize kStandardBanner{320, 50};
inline constexpr AdSize kMediumRectangle{300, 250};

// Where a banner view sits: anchored to a corner, or at a custom position (x, y in screen pixels
// from the top-left corner).
enum class AdPosition { TopLeft, TopRight, BottomLeft, BottomRight, Custom };

const char* adPositionName(AdPosition position);  // "top-left", ..., "custom"

// The screen ad views are placed on: its size in pixels and the insets of its safe area (a
// notch, a phone's home indicator), which ad views keep out of as the real SDKs' views do.
struct AdScreen {
    float width = 1280, height = 720;
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Where a banner view of `size` lies on `screen`, as x, y from the top-left corner and a size:
// banner sizes are for a screen 720 pixels high and scale with its height (0.75 to 3 times), as
// the game's canvases do, so a screen narrower than 4:3 (a phone upright) scales them by its
// width over 960 pixels; a
// corner banner sits in that corner of the safe area, and a custom position is in screen pixels
// from the safe area's top-left corner.
struct BannerBox {
    float x = 0, y = 0, width = 0, height = 0;
};
inline float bannerScale(float screenWidth, float screenHeight) {
    const float byHeight = screenHeight / 720.0f, byWidth = screenWidth / 960.0f;
    const float s = byHeight < byWidth ? byHeight : byWidth;
    return s < 0.75f ? 0.75f : (s > 3.0f ? 3.0f : s);
}
inline BannerBox bannerBox(AdPosition position, AdSize size, int x, int y, const AdScreen& screen) {
    const float s = bannerScale(screen.width, screen.height);
    const float w = static_cast<float>(size.width) * s;
    const float h = static_cast<float>(size.height) * s;
    const float right = screen.width - screen.right - w;
    const float bottom = screen.height - screen.bottom - h;
    switch (position) {
        case AdPosition::TopLeft:
            return {screen.left, screen.top, w, h};
        case AdPosition::TopRight:
            return {right, screen.top, w, h};
        case AdPosition::BottomLeft:
            return {screen.left, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
        case AdPosition::Custom:
            break;
    }
    return {screen.left + static_cast<float>(x), screen.top + static_cast<float>(y), w, h};
}

// What a load asks for. A plain request carries no keywords and no extras.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addKeyword(std::string keyword) {
        request_.keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequestBuilder& addExtra(std::string key, std::string value) {
        request_.extras[std::move(key)] = std::move(value);
        return *this;
    }
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

// One banner view as it stands now.
struct BannerSnapshot {
    std::uint64_t id = 0;
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Custom;
    int x = 0, y = 0;     // custom position only
    bool loaded = false;  // its ad has arrived
    bool visible = true;  // not hidden
    bool noFill = false;  // its last load came back empty
    bool shown() const { return loaded && visible; }
};

enum class FullscreenKind { Interstitial, Video };

// A full-screen ad covering the game.
struct FullscreenSnapshot {
    FullscreenKind kind = FullscreenKind::Interstitial;
    std::string name;           // the interstitial's ad unit, or the video's placement
    double openedAt = 0.0;      // the SDK clock when it opened: the latest is on top
    double secondsShown = 0.0;  // SDK-clock seconds since it opened
};

}  // namespace ls::sdk

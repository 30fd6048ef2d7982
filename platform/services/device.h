#pragma once
// The device: the URL opener, the application's identifier, the screen size and its safe area,
// the sleep timeout and whether this is a development build.
//
// openURL takes http:// and https:// addresses only (the scheme in any case, then a host); it
// refuses anything else with a warning. Every accepted address is logged and recorded; headless,
// that is all, and on the desktop the opener program (xdg-open) is started with the address as
// its one argument, directly and never through a shell, without waiting for it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

class Settings;

// How far in from each screen edge the interface keeps its controls (a notch, rounded corners),
// in pixels.
struct SafeInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

struct DeviceConfig {
    std::string applicationIdentifier;
    int screenWidth = 1280;
    int screenHeight = 720;
    SafeInsets safeInsets;
    bool developmentBuild = false;
    bool headless = true;
    // Run on the desktop to open an address: a name looked up in PATH, or a path.
    std::filesystem::path urlOpener = "xdg-open";

    static DeviceConfig fromSettings(const Settings& settings, bool headless);
};

class Device {
public:
    // The platform's sleep-timeout values: never dim the screen; leave it to the system.
    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystemSetting = -2;

    explicit Device(DeviceConfig config);

    // True when the address was accepted (and, on the desktop, handed to the opener).
    bool openURL(std::string_view url);
    // The last accepted address, empty before the first.
    const std::string& lastOpenedUrl() const;
    // Every accepted address, oldest first.
    const std::vector<std::string>& openedUrls() const;

    const std::string& applicationIdentifier() const { return config_.applicationIdentifier; }
    int screenWidth() const { return config_.screenWidth; }
    int screenHeight() const { return config_.screenHeight; }
    // The desktop window reports its size here when it changes.
    void setScreenSize(int width, int height);
    const SafeInsets& safeInsets() const { return config_.safeInsets; }
    void setSafeInsets(const SafeInsets& insets) { config_.safeInsets = insets; }

    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int value) { sleepTimeout_ = value; }

    bool isDevelopmentBuild() const { return config_.developmentBuild; }
    bool isHeadless() const { return config_.headless; }

    // Whether `url` is an address openURL takes.
    static bool isOpenableUrl(std::string_view url);

private:
    void launchOpener(const std::string& url) const;

    DeviceConfig config_;
    int sleepTimeout_ = kSleepSystemSetting;
    std::vector<std::string> opened_;
};

}  // namespace ls

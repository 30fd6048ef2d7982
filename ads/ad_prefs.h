#pragma once
// The ad code's integer preferences, read and written directly in the preference store. Every
// key reads 0 when absent except "AddNumber", which reads 3.

namespace ls::adPrefs {

inline constexpr const char* kAmazonAds = "AmazonAds";  // not 0: the alternative store branch
inline constexpr const char* kPop = "POP";              // 1: a video ad has started on this device
inline constexpr const char* kPak = "PAK";              // 1: a banner placed by BannerTL.. is up
inline constexpr const char* kShowAds = "Show_Ads";     // 1: set when a video ad starts
inline constexpr const char* kBanner = "banner";        // 1 smart banner, 2 top banner, 0 neither
inline constexpr const char* kAddNumber = "AddNumber";  // offered through AddsCalling.AddNumber
inline constexpr int kAddNumberDefault = 3;

}  // namespace ls::adPrefs

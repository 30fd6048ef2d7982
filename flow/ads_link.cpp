/*
 * Ad, banner and analytics calls all end in absent, whose MissingReferenceError names the manager
 * that was needed; being [[noreturn]], it never hands control back, while the two hide calls
 * simply return.
 */
#include "flow/ads_link.h"

#include "platform/core/ref.h"

namespace ls::adslink {

namespace {
[[noreturn]] void absent(const char* what) {
    throw MissingReferenceError(std::string(what) + " is not part of this build");
}
}  // namespace

void Show_Ads() {
    absent("the ad facade");
}
void Show_Rewarded_Ads() {
    absent("the ad facade");
}
void InitBannerTopLeft() {
    absent("the banner manager");
}
void InitBannerTopRight() {
    absent("the banner manager");
}
void InitPannelBannerBottomLeft() {
    absent("the banner manager");
}
void HideeTL() {}
void HideeTR() {}
void Firbase(const std::string&) {
    absent("the analytics logger");
}

}  // namespace ls::adslink

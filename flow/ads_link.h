#pragma once
// TEMPORARY seam to the ad and analytics managers until ads/ is part of the build: every call
// meets an absent manager (it throws, so its guarded group is skipped), and hiding a banner does
// nothing. Replaced by direct calls on AddsCalling, AdmobScript and Analytics when they land.

#include <string>

namespace ls::adslink {

void Show_Ads();
void Show_Rewarded_Ads();
void InitBannerTopLeft();
void InitBannerTopRight();
void InitPannelBannerBottomLeft();
void HideeTL();
void HideeTR();
void Firbase(const std::string& event);

}  // namespace ls::adslink

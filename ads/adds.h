#pragma once
// The ad bootstrap. Created: resets the ad flags ("banner" from the scene's choice, "AmazonAds"
// and "Show_Ads" to 0). Started: stays alive across scene loads, keeps the screen awake and asks
// AdmobScript for the first interstitial.

#include "platform/core/component.h"
#include "platform/data/bind.h"

namespace ls {

class Adds : public Component {
public:
    LS_BINDABLE(Adds);
    bool SmartBanner = false;  // "banner" = 1
    bool TopBanner = false;    // "banner" = 2, unless SmartBanner

    void awake() override;
    void start() override;
};

}  // namespace ls

#pragma once
// The identifiers by which the game is known to the ad services: settings `ids.<field>` of the
// deployed game, read the first time they are used in a run and fixed for the rest of it.

#include <string>

namespace ls {

class AddIds {
public:
    static const std::string& AdmobBannerIdTL();
    static const std::string& AdmobBannerIdTR();
    static const std::string& AdmobBannerIdBL();  // also the panel banner's
    static const std::string& AdmobBannerIdBR();
    static const std::string& AdmobInterstitialId();
    static const std::string& VexaAdId();
    static const std::string& AppLovinInit();
    static const std::string& AppLovinBanner();
    static const std::string& AppLovinRewarded();
    static const std::string& MoreGamesURL();

    AddIds() = delete;
};

}  // namespace ls

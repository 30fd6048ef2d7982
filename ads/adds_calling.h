#pragma once
// The ad facade that gameplay and scene buttons call. Its operations are static and it keeps no
// state of its own: each call reads the ad preferences afresh. It is also a component, so that a
// scene can put one on an object and wire buttons and event lists to the operations.

#include "platform/core/component.h"
#include "platform/data/bind.h"

namespace ls {

class AddsCalling : public Component {
public:
    LS_BINDABLE(AddsCalling);
    // A full-screen ad: the loaded interstitial, else a video ad. Nothing on the "AmazonAds"
    // branch, or without an AdmobScript instance.
    static void Show_Ads();
    // A video ad at "Interstitial_Android", with no result callbacks.
    static void Show_Rewarded_Ads();
    static void Top_Banner() {}
    // The bottom-left banner, once a video ad has ever started ("POP" 1).
    static void Pannels_Banner();
    // Hides the four corner banners (bottom-left, bottom-right, top-left, top-right); the panel
    // banner stays.
    static void Remove_All_Banners();
    // Opens the game's store page (the alternative store when "AmazonAds" is 1).
    static void Show_Rating();
    // Opens the more-games link (nothing when it is empty); the store page when "AmazonAds" is
    // not 0.
    static void More_Games();
    static void Amazon_Show_Ads() {}

    // Preference "AddNumber", 3 when absent.
    static int AddNumber();
    static void setAddNumber(int value);
};

}  // namespace ls

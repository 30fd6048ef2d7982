// What `lifesim check` cannot see in the ads bindings: event lists reaching static operations,
// an overload told apart by its argument, a readable state, and the names that no shipped scene
// uses yet. (Names a scene, a test fixture or a scenario uses are checked there.)

#include "ads/register.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ads/adds_calling.h"
#include "ads/admob_script.h"
#include "ads/vexa_ads_helper.h"
#include "platform/data/registry.h"
#include "tests/ads/ads_world.h"

namespace ls {
namespace {

using test::AdsWorld;

// Calls go by name through the registry, as an event list makes them, and the effects are read
// from the SDK state, the log and the device.
TEST(RegisterAdsTest, EventListsReachTheStaticOperationsAndTheirOverloads) {
    AdsWorld w;
    Registry registry;
    registerAds(registry);
    GameObject& ads = w.object("Ads");
    ads.addComponent<AdmobScript>();
    ads.addComponent<VexaAdsHelper>();
    w.live();
    w.frames(1);
    EXPECT_TRUE(registry.call(ads, "AdmobScript.InitBannerTopLeft", {}).ok());
    // A banner loads in 0.1 s, which is 6 frames at 60 per second, so 7 frames leave one to spare.
    w.frames(7);
    EXPECT_TRUE(w.state().bannerShown(sdk::BannerArea::TopLeft));
    EXPECT_TRUE(registry.call(ads, "AdmobScript.HideeTL", {}).ok());
    EXPECT_FALSE(w.state().bannerShown(sdk::BannerArea::TopLeft));

    // `ShowAd` is bound twice, with and without a zone. The zone named in the log line tells which
    // overload ran: the text argument gives "video", the empty one gives "default".
    EXPECT_EQ(registry.findClass("VexaAdsHelper")->ops("ShowAd").size(), 2u);
    EXPECT_TRUE(registry.call(ads, "VexaAdsHelper.ShowAd", Value("video")).ok());
    EXPECT_EQ(w.logged("Unable to show ad. The ad placement zone video is not ready."), 1u);
    EXPECT_TRUE(registry.call(ads, "VexaAdsHelper.ShowAd", {}).ok());
    EXPECT_EQ(w.logged("Unable to show ad. The ad placement zone default is not ready."), 1u);
    // The argument arrives as text and has to be turned into the matching show result before the
    // operation runs.
    EXPECT_TRUE(registry.call(ads, "VexaAdsHelper.HandleShowResult", Value("Skipped")).ok());
    EXPECT_EQ(w.logged("The ad was skipped before reaching the end."), 1u);

    ads.addComponent<AddsCalling>();
    // `AddNumber` is bound both as an operation and as a readable value, so the 9 passed in by the
    // call comes back from the read under the same name.
    EXPECT_TRUE(registry.call(ads, "AddsCalling.AddNumber", Value(9)).ok());
    const Result<Value> number = registry.read(ads, "AddsCalling.AddNumber");
    ASSERT_TRUE(number.ok());
    EXPECT_EQ(number.value().toString(), "9");
    EXPECT_TRUE(registry.call(ads, "AddsCalling.Show_Rating", {}).ok());
    EXPECT_EQ(w.services().device.lastOpenedUrl(),
              "https://store.pebblelane-studio.example/details?id=com.pebblelane.lifesim");

    // Only 8 frames have run so far, and initialisation takes 0.2 s, or 12 frames, so the property
    // still reads false. That is also why both `ShowAd` calls above found nothing ready.
    const Result<Value> ready = registry.read(ads, "VexaAdsHelper.isInitialized");
    ASSERT_TRUE(ready.ok());
    EXPECT_EQ(ready.value().toString(), "false");
}

// Buttons and event lists may call these; no shipped scene does, so check never reads them.
TEST(RegisterAdsTest, NamesNoShippedSceneUsesAreBound) {
    Registry registry;
    registerAds(registry);
    // Each entry pairs a class with operation names that must resolve on it. When an operation is
    // renamed or dropped from the bindings, this table is what notices.
    const std::pair<const char*, std::vector<const char*>> ops[] = {
        {"AddsCalling", {"Top_Banner", "Amazon_Show_Ads"}},
        {"AddsCall",
         {"ShowAdmobInit", "ShowRewardedAds", "ShowAdmobBanner", "ShowAppLovinAd",
          "ShowAppLovinRewarded", "ShowFBBanner", "ShowFBInit"}},
        {"AdmobScript",
         {"InitBannerBottomLeft", "InitBannerBottomRight", "BannerTR", "BannerBL", "HideeTR",
          "HideeBR", "HideePBL", "RequestInterstitial", "initAdmob", "RequestRewardBasedVideo",
          "ShowRewardBasedVideo"}},
        {"VexaAdsHelper", {"ShowBannerAd", "Hidee"}},
        {"Analytics", {"Firbase"}},
    };
    for (const auto& [cls, names] : ops) {
        const ClassInfo* info = registry.findClass(cls);
        // This must be an ASSERT: the loop below goes through `info`, and a null pointer there
        // would crash the run instead of failing the test.
        ASSERT_NE(info, nullptr) << cls;
        // `ops` returns the list of overloads for a name, so an unbound name shows up as an empty
        // list. One overload is enough here.
        for (const char* op : names) EXPECT_FALSE(info->ops(op).empty()) << cls << "." << op;
    }
    // Fields and properties are looked up separately from operations, so a name bound as the wrong
    // kind fails here.
    EXPECT_NE(registry.findClass("Adds")->field("SmartBanner"), nullptr);
    for (const char* p : {"isShowing", "isSupported", "isInitialized", "IsReady"})
        EXPECT_NE(registry.findClass("VexaAdsHelper")->property(p), nullptr) << p;
}

}  // namespace
}  // namespace ls

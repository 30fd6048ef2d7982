// What `lifesim check` cannot see in the ads bindings: event lists reaching static operations,
// an overload told apart by its argument, and a readable state. (Class, field and operation names
// are checked wherever a scene, a test fixture or a scenario uses them.)

#include "ads/register.h"

#include <gtest/gtest.h>

#include "ads/adds_calling.h"
#include "ads/admob_script.h"
#include "ads/vexa_ads_helper.h"
#include "platform/data/registry.h"
#include "tests/ads/ads_world.h"

namespace ls {
namespace {

using test::AdsWorld;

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
    w.frames(7);
    EXPECT_TRUE(w.state().bannerShown(sdk::BannerArea::TopLeft));
    EXPECT_TRUE(registry.call(ads, "AdmobScript.HideeTL", {}).ok());
    EXPECT_FALSE(w.state().bannerShown(sdk::BannerArea::TopLeft));

    EXPECT_EQ(registry.findClass("VexaAdsHelper")->ops("ShowAd").size(), 2u);
    EXPECT_TRUE(registry.call(ads, "VexaAdsHelper.ShowAd", Value("video")).ok());
    EXPECT_EQ(w.logged("Unable to show ad. The ad placement zone video is not ready."), 1u);
    EXPECT_TRUE(registry.call(ads, "VexaAdsHelper.ShowAd", {}).ok());
    EXPECT_EQ(w.logged("Unable to show ad. The ad placement zone default is not ready."), 1u);
    EXPECT_TRUE(registry.call(ads, "VexaAdsHelper.HandleShowResult", Value("Skipped")).ok());
    EXPECT_EQ(w.logged("The ad was skipped before reaching the end."), 1u);

    ads.addComponent<AddsCalling>();
    EXPECT_TRUE(registry.call(ads, "AddsCalling.AddNumber", Value(9)).ok());
    const Result<Value> number = registry.read(ads, "AddsCalling.AddNumber");
    ASSERT_TRUE(number.ok());
    EXPECT_EQ(number.value().toString(), "9");
    EXPECT_TRUE(registry.call(ads, "AddsCalling.Show_Rating", {}).ok());
    EXPECT_EQ(w.services().device.lastOpenedUrl(),
              "https://store.pebblelane-studio.example/details?id=com.pebblelane.lifesim");

    const Result<Value> ready = registry.read(ads, "VexaAdsHelper.isInitialized");
    ASSERT_TRUE(ready.ok());
    EXPECT_EQ(ready.value().toString(), "false");
}

}  // namespace
}  // namespace ls

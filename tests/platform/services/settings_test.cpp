/*
 * Checks how Settings combines defaults, files and single set calls, and the exact wording of its
 * errors. Values start from defaults in the code; loadText and loadFile lay a JSON source over
 * them key by key, and set changes one key. Loads return a list of messages and set returns one
 * text, empty meaning success, while a getter called with a wrong key or type throws. A value that
 * is refused leaves the current one in place.
 */
#include "platform/services/settings.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ls {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The path is built from a source directory supplied by the build, so the tests do not depend on
// the working directory.
const fs::path kDeployed = fs::path(LIFESIM_SOURCE_DIR) / "config" / "settings.json";

// The two halves cover both directions: a clean load means the file holds no unknown key or bad
// value, and the schema loop finds any known key that the file leaves out.
TEST(SettingsTest, TheDeployedFileLoadsCleanlyAndSetsEveryKey) {
    Settings s;
    EXPECT_EQ(s.loadFile(kDeployed), std::vector<std::string>{});
    std::ifstream in(kDeployed);
    // The arguments after the stream mean no callback, throw on error, and accept comments, which
    // the parser would refuse by default.
    const json deployed = json::parse(in, nullptr, true, true);
    for (const SettingSpec& entry : Settings::schema()) {
        EXPECT_TRUE(deployed.contains(json::json_pointer("/" +
                                                         [&] {
                                                             std::string p = entry.key;
                                                             for (char& c : p)
                                                                 c = c == '.' ? '/' : c;
                                                             return p;
                                                         }())))
            << entry.key << " is missing from " << kDeployed;
    }
    EXPECT_EQ(s.getText("firstScene"), "Splash");
    EXPECT_EQ(s.getInt("screen.width"), 1280);
    EXPECT_EQ(s.getInt("screen.height"), 720);
    EXPECT_FALSE(s.getBool("app.developmentBuild"));
    // The three right and bottom banners share one unit, which differs from the top-left one.
    EXPECT_EQ(s.getText("ids.AdmobBannerIdTR"), s.getText("ids.AdmobBannerIdBL"));
    EXPECT_EQ(s.getText("ids.AdmobBannerIdTR"), s.getText("ids.AdmobBannerIdBR"));
    EXPECT_NE(s.getText("ids.AdmobBannerIdTR"), s.getText("ids.AdmobBannerIdTL"));
    const std::string vexa = s.getText("ids.VexaAdId");
    EXPECT_FALSE(vexa.empty());
    // The value stays a text but must consist of digits alone; npos means that no other character
    // was found.
    EXPECT_EQ(vexa.find_first_not_of("0123456789"), std::string::npos) << vexa;
    for (const char* empty :
         {"ids.AppLovinInit", "ids.AppLovinBanner", "ids.AppLovinRewarded", "ids.MoreGamesURL"}) {
        EXPECT_EQ(s.getText(empty), "") << empty;
    }
    for (const char* link : {"links.moreGames", "links.rate", "links.privacyPolicy",
                             "links.mainStorePrefix", "links.altStorePrefix"}) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(s.getText(link).rfind("https://", 0), 0u) << link;
    }
}

TEST(SettingsTest, LaterSourcesOverrideEarlierOnesKeyByKey) {
    Settings s;
    EXPECT_EQ(s.getInt("screen.height"), 720);  // the code's default
    EXPECT_EQ(s.loadText(R"({ "screen": { "width": 800, "height": 600 },
                              "ads": { "banner": { "fill": 0.5 } } })",
                         "base.json"),
              std::vector<std::string>{});
    // The overlay names a group as ads.banner where the base nests it, and both reach the same
    // keys. Its screen group replaces the height of 600 with 1280 but leaves the width of 800
    // alone: groups are merged, not replaced.
    EXPECT_EQ(s.loadText(R"({
                  // the overlay touches one key of each group
                  "screen": { "height": 1280 },
                  "ads.banner": { "loadSeconds": 4 } })",
                         "overlay.json"),
              std::vector<std::string>{});
    EXPECT_EQ(s.getInt("screen.width"), 800);
    EXPECT_EQ(s.getInt("screen.height"), 1280);
    EXPECT_EQ(s.getFloat("ads.banner.fill"), 0.5);
    EXPECT_EQ(s.getFloat("ads.banner.loadSeconds"), 4.0);

    EXPECT_EQ(s.set("screen.height", json(2340)), "");
    EXPECT_EQ(s.set("ads.video.result", json("skipped")), "");
    EXPECT_EQ(s.getInt("screen.height"), 2340);
    EXPECT_EQ(s.getText("ads.video.result"), "skipped");
    EXPECT_EQ(s.getInt("screen.width"), 800);
}

struct BadSetting {
    const char* text;
    const char* expected;  // the whole message, after "bad.json: "
};

// Comparing the whole list also proves that one bad value gives one message. Numbers are shown as
// parsed, so 1e300 is reported as 1e+300, and 99999999999, too large for 32 bits, appears in full
// instead of cut down to some value that might pass the range check.
TEST(SettingsTest, EveryErrorNamesTheFileAndTheKey) {
    const BadSetting cases[] = {
        {R"({"screenz": 1})", "screenz: unknown setting"},
        {R"({"ads": {"banner": {"fil": 1}}})", "ads.banner.fil: unknown setting"},
        {R"({"ids": {"NoSuchId": "x"}})", "ids.NoSuchId: unknown setting"},
        {R"({"ads": {"banner": {"fill": "x"}}})",
         R"(ads.banner.fill: expected a number in 0..1, found "x")"},
        {R"({"ads": {"video": {"fill": 1.5}}})",
         "ads.video.fill: expected a number in 0..1, found 1.5"},
        {R"({"ads": {"interstitial": {"fill": -0.1}}})",
         "ads.interstitial.fill: expected a number in 0..1, found -0.1"},
        {R"({"ads": {"fullscreenSeconds": -1}})",
         "ads.fullscreenSeconds: expected a number in 0..1000000000, found -1"},
        {R"({"ads": {"interstitial": {"loadSeconds": 1e300}}})",
         "ads.interstitial.loadSeconds: expected a number in 0..1000000000, found 1e+300"},
        {R"({"screen": {"height": "720"}})",
         R"(screen.height: expected an integer in 1..16384, found "720")"},
        {R"({"screen": {"height": 720.5}})",
         "screen.height: expected an integer in 1..16384, found 720.5"},
        {R"({"screen": {"width": 0}})", "screen.width: expected an integer in 1..16384, found 0"},
        {R"({"screen": {"width": 99999999999}})",
         "screen.width: expected an integer in 1..16384, found 99999999999"},
        {R"({"app": {"developmentBuild": 1}})",
         "app.developmentBuild: expected true or false, found 1"},
        {R"({"firstScene": null})", "firstScene: expected a text, found null"},
        {R"({"ids": {"VexaAdId": 1234}})", "ids.VexaAdId: expected a text, found 1234"},
        {R"({"ads": {"video": {"result": "maybe"}}})",
         R"(ads.video.result: expected one of finished, skipped, failed, found "maybe")"},
        {R"({"ads": 3})", "ads: expected an object (a group of settings), found 3"},
        {R"([1, 2])", "expected an object of settings at the top, found [1,2]"},
    };
    for (const BadSetting& c : cases) {
        // Each case gets fresh settings, so nothing carries over from the one before.
        Settings s;
        EXPECT_EQ(s.loadText(c.text, "bad.json"),
                  std::vector<std::string>{std::string("bad.json: ") + c.expected})
            << c.text;
    }
}

// A bad key does not stop the load: width takes 640 although height in the same group is refused
// and stays 720. The parsed object keeps its keys sorted, so nope is reported before screen
// although the text has them the other way round.
TEST(SettingsTest, AllErrorsOfAFileAreReportedAndValidKeysStillApply) {
    Settings s;
    const std::vector<std::string> errors = s.loadText(
        R"({"screen": {"width": 640, "height": true}, "nope": 1, "ads": {"banner": {"fill": 0.25}}})",
        "f.json");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "f.json: nope: unknown setting");  // keys come in name order
    EXPECT_EQ(errors[1], "f.json: screen.height: expected an integer in 1..16384, found true");
    EXPECT_EQ(s.getInt("screen.width"), 640);
    EXPECT_EQ(s.getInt("screen.height"), 720);
    EXPECT_EQ(s.getFloat("ads.banner.fill"), 0.25);
}

// The trailing comma is on the third line, and the comment above it must still be counted as a
// line. The JSON library's own exception tag must not leak into the message.
TEST(SettingsTest, SyntaxErrorsGiveTheLineAndColumn) {
    Settings s;
    const std::vector<std::string> errors =
        s.loadText("{\n  // a comment\n  \"screen\": {\"width\": 640,}\n}", "broken.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("broken.json:3:", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("syntax error"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("json.exception"), std::string::npos) << errors[0];
}

// These limits are met while parsing, so the messages carry a line and column, with no space after
// the file name's colon as in the test above. 1e999 is beyond a double and fails here, whereas
// 1e300 fits and gets as far as the range check. The column is that of the number's last
// character: 1e999 fills columns 22 to 26.
TEST(SettingsTest, ValuesPastALimitAreRefusedWithTheirPlace) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string longKey(1 << 20, 'k');
    const BadSetting cases[] = {
        {R"({"screen": {"width": 1e999}})", "1:26: number overflow parsing '1e999'"},
        {"{\n\"ads\": {\"fullscreenSeconds\": -1e400}}", "2:35: number overflow parsing '-1e400'"},
    };
    for (const BadSetting& c : cases) {
        Settings s;
        EXPECT_EQ(s.loadText(c.text, "bad.json"),
                  std::vector<std::string>{std::string("bad.json:") + c.expected})
            << c.text;
    }
    Settings s;
    // The outer object is level 1 and the brackets start at column 16, so column 271 holds the
    // 256th bracket, which would open level 257. Parsing stops there instead of following all
    // 100000.
    EXPECT_EQ(s.loadText("{\"firstScene\": " + deep + "}", "bad.json"),
              std::vector<std::string>{"bad.json:1:271: values nested deeper than 256 levels"});
    // A key of 1048576 characters is cut to 37 and three dots, 40 in total, to keep the message
    // readable.
    EXPECT_EQ(
        s.loadText("{\"" + longKey + "\": 1}", "bad.json"),
        std::vector<std::string>{"bad.json: " + std::string(37, 'k') + "...: unknown setting"});
    EXPECT_EQ(s.getText("firstScene"), "Splash");
}

TEST(SettingsTest, AFileThatCannotBeReadIsAnError) {
    test::TempDir dir;
    Settings s;
    const std::vector<std::string> errors = s.loadFile(dir / "missing.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              (dir / "missing.json").string() + ": cannot read the settings file: no such file");
}

// A group such as ads is not itself a setting, so set takes full keys and cannot replace a whole
// group.
TEST(SettingsTest, SetRefusesWhatALoadWouldRefuse) {
    Settings s;
    EXPECT_EQ(s.set("screen.hieght", json(1)), "screen.hieght: unknown setting");
    EXPECT_EQ(s.set("ads.banner.fill", json(2)),
              "ads.banner.fill: expected a number in 0..1, found 2");
    EXPECT_EQ(s.set("ads", json::object()), "ads: unknown setting");
    EXPECT_EQ(s.getFloat("ads.banner.fill"), 1.0);
}

// Getters do not convert: screen.width is an integer, so even getFloat throws. A setting limited
// to a list of words, like ads.video.result, is read as text.
TEST(SettingsTest, AskingForAnUnknownKeyOrTheWrongTypeIsAProgrammingError) {
    const Settings s;
    EXPECT_THROW(s.getText("noSuchKey"), std::logic_error);
    EXPECT_THROW(s.getInt("firstScene"), std::logic_error);
    EXPECT_THROW(s.getBool("screen.width"), std::logic_error);
    EXPECT_THROW(s.getFloat("screen.width"), std::logic_error);
    EXPECT_NO_THROW(s.getText("ads.video.result"));
}

}  // namespace
}  // namespace ls

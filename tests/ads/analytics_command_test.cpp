/*
 * Runs the analytics command against records written in temporary directories and checks its exit
 * code and both output streams. `record` writes events through the real SDK and lets that SDK go
 * out of scope before `run` reads the same directory, so the two share nothing but the file. The
 * cases cover a missing record, a full report and a file that is not a database.
 */
#include "app/analytics_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/sdk/analytics_sdk.h"
#include "tests/support/temp_dir.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// Each call opens its own SDK and so counts as one session in the report. The helper must return
// void because a failing ASSERT leaves by a plain return, and that ends the helper, not the
// calling test.
void record(const fs::path& dir, const std::vector<std::string>& names) {
    sdk::AnalyticsSdk sdk(dir);
    for (const std::string& n : names) sdk.logEvent(n);
    ASSERT_TRUE(sdk.flush());
}

struct Output {
    int code;
    std::string out, err;
};
Output run(const fs::path& dir) {
    std::ostringstream out, err;
    const int code = runAnalyticsCommand(dir, out, err);
    return {code, out.str(), err.str()};
}

// Having no record yet counts as success, with exit code 0, and asking for the report must not
// leave an empty database behind.
TEST(AnalyticsCommandTest, NothingRecordedYetIsSaidAndNoRecordIsMade) {
    test::TempDir dir;
    const Output o = run(dir.path());
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "No analytics events recorded yet in " + dir.path().string() + ".\n");
    EXPECT_FALSE(fs::exists(dir / "analytics.sqlite"));
}

TEST(AnalyticsCommandTest, EventsPerNameAndTheFunnelPerActivity) {
    test::TempDir dir;
    // Nine events go into the first session and four into the second, which gives the 13 in the
    // heading. LevelSkip2 follows GamePlay1, so its skip lands in the row of activity 1.
    record(dir.path(), {"MainMenu", "GamePlay0", "LevelComplete0", "GamePlay1", "ActivityFailed1",
                        "Levelfailed1", "GamePlay1",
                        "LevelSkip2",  // a skip from activity 1: it carries the index after it
                        "GamePlay2"});
    record(dir.path(), {"LevelSkip3",  // no level played before it in this session
                        "GamePlay01", "line\nbreak", "MainMenu"});
    const Output o = run(dir.path());
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err, "");
    // Rows go by falling count, then by name in byte order, which puts LevelSkip3 before
    // Levelfailed1. The name with a line break is printed quoted and escaped so that it stays on
    // one row. GamePlay01 is counted as an event but adds to no activity: activity 1 still shows 2
    // played.
    const std::string expected = "Analytics record " + (dir / "analytics.sqlite").string() +
                                 ": 13 events in 2 sessions.\n"
                                 "\n"
                                 "Event            Count\n"
                                 "GamePlay1            2\n"
                                 "MainMenu             2\n"
                                 "ActivityFailed1      1\n"
                                 "GamePlay0            1\n"
                                 "GamePlay01           1\n"
                                 "GamePlay2            1\n"
                                 "LevelComplete0       1\n"
                                 "LevelSkip2           1\n"
                                 "LevelSkip3           1\n"
                                 "Levelfailed1         1\n"
                                 "\"line\\nbreak\"        1\n"
                                 "\n"
                                 "Activity  Played  Completed  Failed  Skipped\n"
                                 "       0       1          1       0        0\n"
                                 "       1       2          0       1        1\n"
                                 "       2       1          0       0        0\n"
                                 "(1 skip with no level played before it in its session)\n";
    EXPECT_EQ(o.out, expected);
}

TEST(AnalyticsCommandTest, ARecordThatCannotBeReadIsAnErrorNamingIt) {
    test::TempDir dir;
    std::ofstream(dir / "analytics.sqlite") << "not a database";
    const Output o = run(dir.path());
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find((dir / "analytics.sqlite").string()), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    // The command must leave an unreadable file as it found it, so the content is compared after
    // the run.
    std::ifstream in(dir / "analytics.sqlite");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "not a database");
}

}  // namespace
}  // namespace ls

/*
 * Runs the prefs command inside the test process against a temporary data directory and checks its
 * exit code and the text on its two output streams. Tests fill the store through PrefsStore, let
 * it close, then hand the command words to run(); after a reset the file is opened again to see
 * what is left. Exit code 0 means done, and 1 means refused, absent or misused.
 */
#include "app/prefs_command.h"

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ls {
namespace {

namespace fs = std::filesystem;

class PrefsCommandTest : public ::testing::Test {
protected:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };

    // `yes` travels beside the words, not among them: it stands for the --yes confirmation that
    // reset asks for.
    Result run(const std::vector<std::string>& args, bool yes = false) {
        std::ostringstream out, err;
        const int code = runPrefsCommand(dir.path(), args, yes, out, err);
        return {code, out.str(), err.str()};
    }

    // The store closes on return, so the command under test opens the finished file itself.
    void save() {
        PrefsStore store = PrefsStore::open(dir / PrefsStore::kFileName);
        store.setInt("Activity", 5);
        store.setInt("Cash", 2000);
        store.setText("ModePref", "MotherLife");
        store.setFloat("volume", 0.5f);
        store.setText("Grüße", "line\nbreak");
    }

    test::TempDir dir;
};

TEST_F(PrefsCommandTest, ListShowsKeyTypeAndValueInColumns) {
    save();
    const Result r = run({"list"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    // The key column is as wide as the longest key, 8 characters, plus two spaces. Width counts
    // characters, not bytes: Grüße takes 7 bytes but is padded as 5 characters. The line break is
    // escaped so that an entry stays on one line.
    EXPECT_EQ(r.out,
              "KEY       TYPE   VALUE\n"
              "Activity  int    5\n"
              "Cash      int    2000\n"
              "Grüße     text   \"line\\nbreak\"\n"
              "ModePref  text   \"MotherLife\"\n"
              "volume    float  0.5\n");
}

TEST_F(PrefsCommandTest, BytesThatAreNotUtf8AreShownEscaped) {
    {
        PrefsStore store = PrefsStore::open(dir / PrefsStore::kFileName);
        store.setText("Acti\xd9", "Cvity\xd9\x1b\xe2\x82");  // cut sequences, an escape
        store.setText("ok", "\xc3\xa9");
    }
    const Result r = run({"list"});
    EXPECT_EQ(r.code, 0);
    // The value ends in the first two bytes of a three-byte character, so both are escaped one by
    // one; the complete two-byte character in the next row passes unchanged.
    EXPECT_EQ(r.out,
              "KEY    TYPE  VALUE\n"
              "Acti\xd9  text  \"Cvity\\x{d9}\\x{1b}\\x{e2}\\x{82}\"\n"
              "ok     text  \"\xc3\xa9\"\n");
}

TEST_F(PrefsCommandTest, GetPrintsTheValueOrFailsForAnAbsentKey) {
    save();
    EXPECT_EQ(run({"get", "Cash"}).out, "2000\n");
    // Text is printed bare here, without the quotes that list adds.
    EXPECT_EQ(run({"get", "ModePref"}).out, "MotherLife\n");
    EXPECT_EQ(run({"get", "volume"}).out, "0.5\n");

    const Result absent = run({"get", "UnlockedLevel"});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_NE(absent.err.find("no preference named \"UnlockedLevel\""), std::string::npos)
        << absent.err;
}

TEST_F(PrefsCommandTest, ResetNeedsYesAndThenWipesEveryKey) {
    save();
    const Result refused = run({"reset"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
    EXPECT_EQ(PrefsStore::open(dir / PrefsStore::kFileName).entries().size(), 5u);

    const Result done = run({"reset"}, true);
    EXPECT_EQ(done.code, 0) << done.err;
    EXPECT_NE(done.out.find("deleted 5 saved preferences"), std::string::npos) << done.out;
    EXPECT_TRUE(PrefsStore::open(dir / PrefsStore::kFileName).entries().empty());
}

// None of these commands may create a store file just by looking for one, not even a confirmed
// reset.
TEST_F(PrefsCommandTest, AnEmptyDataDirectoryIsReportedAndLeftEmpty) {
    const Result listed = run({"list"});
    EXPECT_EQ(listed.code, 0);
    EXPECT_NE(listed.out.find("no saved preferences"), std::string::npos) << listed.out;
    EXPECT_EQ(run({"get", "Cash"}).code, 1);
    EXPECT_EQ(run({"reset"}).code, 1);
    EXPECT_EQ(run({"reset"}, true).code, 0);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(PrefsCommandTest, BadWordsGetTheUsage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"show"}, {"get"}, {"get", "a", "b"}, {"list", "extra"}}) {
        const Result r = run(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("usage: lifesim prefs"), std::string::npos) << r.err;
    }
}

TEST_F(PrefsCommandTest, ADamagedStoreIsSetAsideAndSaidSo) {
    std::ofstream(dir / PrefsStore::kFileName, std::ios::binary) << "not a database at all";
    logRecord::clear();
    const Result r = run({"list"});
    // The list still succeeds, because a fresh store takes the damaged one's place.
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("set aside as"), std::string::npos) << r.err;
    EXPECT_EQ(logRecord::size(), 1u);
}

}  // namespace
}  // namespace ls

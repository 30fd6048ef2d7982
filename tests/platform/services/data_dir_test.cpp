/*
 * Checks how the data directory is chosen from its possible sources and then created on disk.
 * Choosing works on paths alone and touches no files, so those cases use made-up paths; creating
 * runs inside a temporary directory. Both return a DataDir whose error text explains a failure.
 */
#include "platform/services/data_dir.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ls {
namespace {

namespace fs = std::filesystem;

TEST(DataDirTest, TheFirstGivenSourceWins) {
    struct Case {
        DataDirSources sources;
        std::string expected;
    };
    // Rows blank the sources from the left, so each shows the next one taking over. The first two
    // sources are used exactly as given, even when relative, while lifesim is appended to the XDG
    // path and .local/share/lifesim to the home path.
    const Case cases[] = {
        {{"/flag", "/env", "/xdg", "/home/me"}, "/flag"},
        {{"relative/flag", "/env", "/xdg", "/home/me"}, "relative/flag"},
        {{"", "/env", "/xdg", "/home/me"}, "/env"},
        {{"", "", "/xdg", "/home/me"}, "/xdg/lifesim"},
        {{"", "", "", "/home/me"}, "/home/me/.local/share/lifesim"},
        // A relative XDG_DATA_HOME is invalid and ignored, as XDG says.
        {{"", "", "xdg-relative", "/home/me"}, "/home/me/.local/share/lifesim"},
    };
    for (const Case& c : cases) {
        const DataDir d = chooseDataDir(c.sources);
        EXPECT_TRUE(d.ok()) << d.error;
        EXPECT_EQ(d.path, fs::path(c.expected));
    }
    const DataDir none = chooseDataDir({});
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.error.find("--data-dir"), std::string::npos) << none.error;
}

TEST(DataDirTest, TheEnvironmentIsReadWhenNoFlagIsGiven) {
    // The variable belongs to the whole process, so it is removed again before the test ends.
    setenv("LIFESIM_DATA_DIR", "/from/env", 1);
    EXPECT_EQ(chooseDataDir(DataDirSources::fromEnvironment("")).path, fs::path("/from/env"));
    EXPECT_EQ(chooseDataDir(DataDirSources::fromEnvironment("/flag")).path, fs::path("/flag"));
    unsetenv("LIFESIM_DATA_DIR");
    // This needs a home directory to be known where the tests run.
    EXPECT_FALSE(DataDirSources::fromEnvironment("").home.empty());
}

TEST(DataDirTest, ItIsCreatedOnFirstUse) {
    test::TempDir dir;
    const fs::path nested = dir / "a" / "b" / "lifesim";
    // Neither a nor b exists yet, so missing parents must be created too.
    const DataDir made = createDataDir(nested);
    EXPECT_TRUE(made.ok()) << made.error;
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(createDataDir(nested).ok());  // and found again
}

TEST(DataDirTest, AFileInTheWayIsAClearError) {
    test::TempDir dir;
    std::ofstream(dir / "file") << "x";
    const DataDir blocked = createDataDir(dir / "file");
    EXPECT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error, "cannot use the data directory " + (dir / "file").string() +
                                 ": it exists and is not a directory");
    const DataDir under = createDataDir(dir / "file" / "lifesim");
    EXPECT_FALSE(under.ok());
    // Only the start of the message is compared, because what follows the colon is left open here.
    EXPECT_EQ(
        under.error.rfind(
            "cannot create the data directory " + (dir / "file" / "lifesim").string() + ": ", 0),
        0u)
        << under.error;
}

}  // namespace
}  // namespace ls

/*
 * Opens the Services bundle from a config and checks that its parts agree with that config and
 * that a ServicesScope installs it. Services::open creates the data directory, with the
 * preferences store inside it, and returns either the bundle or an error text. A scope makes a
 * bundle the one returned by services() and restores the previous one when it ends.
 */
#include "platform/services/services.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ls {
namespace {

namespace fs = std::filesystem;

// The fixed seed lets a test predict the draws of the opened bundle.
ServicesConfig configIn(const fs::path& dataDir) {
    ServicesConfig c;
    c.dataDir = dataDir;
    c.seed = 1;
    return c;
}

TEST(ServicesTest, OpenMakesTheDataDirectoryAndTheStoreInIt) {
    test::TempDir dir;
    ServicesConfig config = configIn(dir / "data");
    ASSERT_EQ(config.settings.set("screen.height", 2340), "");
    OpenedServices opened = Services::open(config);
    ASSERT_TRUE(opened.services) << opened.error;
    Services& s = *opened.services;
    EXPECT_EQ(s.dataDir, dir / "data");
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
    EXPECT_FALSE(s.prefs.isInMemory());
    EXPECT_EQ(s.settings.getInt("screen.height"), 2340);
    EXPECT_EQ(s.device.screenHeight(), 2340);
    EXPECT_TRUE(s.device.isHeadless());
    // An equal first draw shows that the seed arrived and that opening the bundle did not use up a
    // number beforehand.
    Random expected(1);
    EXPECT_EQ(s.random.range(0, 1000000), expected.range(0, 1000000));
}

// The path is taken by a plain file, and the error must name it.
TEST(ServicesTest, ADataDirectoryThatCannotBeMadeIsAnError) {
    test::TempDir dir;
    std::ofstream(dir / "file") << "x";
    OpenedServices opened = Services::open(configIn(dir / "file"));
    EXPECT_FALSE(opened.services);
    EXPECT_NE(opened.error.find((dir / "file").string()), std::string::npos) << opened.error;
}

TEST(ServicesTest, AScopeInstallsTheBundleForItsLifetime) {
    EXPECT_FALSE(hasServices());
    EXPECT_THROW(services(), std::logic_error);
    test::TempDir dir;
    OpenedServices first = Services::open(configIn(dir / "one"));
    OpenedServices second = Services::open(configIn(dir / "two"));
    // Both bundles are dereferenced below, so the test stops here if either failed to open. They
    // are declared outside the scopes and so outlive them.
    ASSERT_TRUE(first.services && second.services);
    {
        ServicesScope outer(*first.services);
        EXPECT_EQ(&services(), first.services.get());
        services().prefs.setInt("Activity", 4);
        {
            ServicesScope inner(*second.services);
            // The inner scope hides the outer one, and its end brings back the outer bundle with
            // its stored value of 4.
            EXPECT_EQ(&services(), second.services.get());
            EXPECT_EQ(services().prefs.getInt("Activity", 0), 0);  // each run its own store
        }
        EXPECT_EQ(&services(), first.services.get());
        EXPECT_EQ(services().prefs.getInt("Activity", 0), 4);
    }
    EXPECT_FALSE(hasServices());
}

}  // namespace
}  // namespace ls

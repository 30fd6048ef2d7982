/*
 * Checks which addresses a Device agrees to open, how it hands them to a desktop opener program,
 * and how its screen, identity and sleep values are set. An address is validated first; an
 * accepted one is recorded and, when not headless, passed to the configured opener. The log record
 * is shared between tests, so a test that inspects it clears it first.
 */
#include "platform/services/device.h"

#include "platform/core/log.h"
#include "platform/services/settings.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace ls {
namespace {

namespace fs = std::filesystem;

DeviceConfig headlessConfig() {
    DeviceConfig c;
    c.applicationIdentifier = "com.example.game";
    return c;
}

TEST(DeviceTest, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://pebblelane-studio.example/games", true},
        {"http://example.test", true},
        {"HTTPS://EXAMPLE.TEST/Path?q=1#top", true},
        {"hTtP://example.test", true},
        {"https://example.test/a b;$(reboot)`x`", true},  // handed on as one argument, never run
        {"", false},
        {"javascript:alert(1)", false},
        {"JavaScript://example.test/%0Aalert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.test/file", false},
        {"http:/example.test", false},
        {"http:example.test", false},
        {"http://", false},
        {"https:///path-without-host", false},
        {" https://example.test", false},
        {"https://example.test/\nforged log line", false},
        {"mailto:someone@example.test", false},
        {"//example.test", false},
        {"httpx://example.test", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        logRecord::clear();
        Device device(headlessConfig());
        EXPECT_EQ(device.openURL(c.url), c.opened);
        const LogLevel info = LogLevel::Info;
        // Acceptance must show in three places: the last address, the list and an info entry.
        if (c.opened) {
            EXPECT_EQ(device.lastOpenedUrl(), c.url);
            EXPECT_EQ(device.openedUrls(), std::vector<std::string>{c.url});
            EXPECT_TRUE(logRecord::contains("open URL " + c.url, &info));
        } else {
            EXPECT_EQ(device.lastOpenedUrl(), "");
            EXPECT_TRUE(device.openedUrls().empty());
            // A refusal logs exactly one entry. This is an ASSERT because the next lines index
            // that entry.
            ASSERT_EQ(logRecord::size(), 1u);
            EXPECT_EQ(logRecord::entries()[0].level, LogLevel::Warning);
            EXPECT_NE(logRecord::entries()[0].text.find("refused"), std::string::npos);
        }
    }
}

// The refused address in the middle leaves no gap and no trace in the list.
TEST(DeviceTest, AcceptedAddressesAreRecordedInOrder) {
    Device device(headlessConfig());
    device.openURL("https://a.example");
    device.openURL("ftp://refused.example");
    device.openURL("https://b.example");
    EXPECT_EQ(device.openedUrls(),
              (std::vector<std::string>{"https://a.example", "https://b.example"}));
    EXPECT_EQ(device.lastOpenedUrl(), "https://b.example");
}

// A file that cannot be opened reads as empty, so a missing record shows up as a failed
// comparison.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DeviceTest, OnTheDesktopTheOpenerGetsTheAddressAsOneArgumentAndIsNotWaitedFor) {
    test::TempDir dir;
    const fs::path opener = dir / "fake-opener";
    const fs::path record = dir / "argv.txt";
    // The script writes its argument count and first argument to a temporary name and then renames
    // it, so the wait below cannot see a half-written record. The stream is a temporary that
    // closes at the end of the statement, which matters because Linux refuses to execute a file
    // still open for writing.
    std::ofstream(opener) << "#!/bin/sh\n"
                          << "printf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".tmp'\n"
                          << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
    // Without the execute permission the script could not be started.
    fs::permissions(opener, fs::perms::owner_all);

    DeviceConfig config = headlessConfig();
    config.headless = false;
    config.urlOpener = opener;
    Device device(config);
    // Spaces, a semicolon, a command substitution and both kinds of quotes would split or run if a
    // shell ever parsed the address.
    const std::string url = "https://example.test/a b;touch $(echo pwned)'\"";
    ASSERT_TRUE(device.openURL(url));

    // Our only child (the middle one) is already reaped: nothing is left to become a zombie.
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    // The opener runs on its own after openURL returns, so its record is polled for, up to 500
    // times 10 ms, or about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The leading 1 is the argument count, proving that the address was not split.
    EXPECT_EQ(readFile(record), "1\n" + url + "\n");
}

// The return value says that the address was accepted, not that something opened it: a missing
// opener gives true together with a warning.
TEST(DeviceTest, AMissingOpenerIsReportedAndTheAddressStillRecorded) {
    DeviceConfig config = headlessConfig();
    config.headless = false;
    config.urlOpener = "/nonexistent/opener";
    Device device(config);
    logRecord::clear();
    EXPECT_TRUE(device.openURL("https://example.test"));
    EXPECT_EQ(device.lastOpenedUrl(), "https://example.test");
    const LogLevel warning = LogLevel::Warning;
    EXPECT_TRUE(logRecord::contains(
        "cannot open https://example.test: /nonexistent/opener is not installed", &warning));
}

TEST(DeviceTest, TheRestComesFromSettingsAndRunTimeChanges) {
    Settings settings;
    ASSERT_EQ(settings.set("app.identifier", "com.example.other"), "");
    ASSERT_EQ(settings.set("screen.height", 2340), "");
    ASSERT_EQ(settings.set("app.developmentBuild", true), "");
    ASSERT_EQ(settings.set("screen.safeArea.left", 88), "");
    ASSERT_EQ(settings.set("screen.safeArea.bottom", 20), "");
    Device device(DeviceConfig::fromSettings(settings, true));
    // The insets start with left and end with bottom; the two sides that were not set stay 0.
    EXPECT_EQ(device.safeInsets(), (SafeInsets{88, 0, 0, 20}));
    EXPECT_EQ(device.applicationIdentifier(), "com.example.other");
    // The width was not set, so this is the default from the settings, beside the height of 2340
    // that was.
    EXPECT_EQ(device.screenWidth(), 1280);
    EXPECT_EQ(device.screenHeight(), 2340);
    EXPECT_TRUE(device.isDevelopmentBuild());
    EXPECT_TRUE(device.isHeadless());

    device.setScreenSize(800, 600);
    EXPECT_EQ(device.screenWidth(), 800);
    EXPECT_EQ(device.screenHeight(), 600);

    EXPECT_EQ(device.sleepTimeout(), Device::kSleepSystemSetting);
    device.setSleepTimeout(Device::kSleepNever);
    EXPECT_EQ(device.sleepTimeout(), -1);
}

}  // namespace
}  // namespace ls

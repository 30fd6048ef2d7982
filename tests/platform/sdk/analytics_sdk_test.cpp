/*
 * Each test runs an analytics object against its own scratch directory, logs events by name, and
 * then reads the SQLite record back with a separate reader instead of trusting the object's own
 * view. Most tests either call flush or let the object go out of scope before reading, because the
 * file is only compared once pending events have been written. The failure cases damage, block or
 * cap the file first, then check both what survives and how many messages reached the process-wide
 * log. That log is shared state, so those tests clear it before they count.
 */
#include "platform/sdk/analytics_sdk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdk/analytics_record.h"
#include "tests/support/temp_dir.h"

namespace ls::sdk {
namespace {

namespace fs = std::filesystem;

// Session 0 stands for every session. That works as a marker because real session ids are expected
// to be greater than 0.
std::vector<std::string> namesIn(const AnalyticsRecord& record, std::int64_t session = 0) {
    std::vector<std::string> names;
    for (const RecordedEvent& e : record.events)
        if (session == 0 || e.session == session) names.push_back(e.name);
    return names;
}

TEST(AnalyticsSdkTest, EventsFromAnyThreadArriveIntactAndInOrderInTheRecord) {
    test::TempDir dir;
    // Texts that would break a query built by pasting them in.
    const std::vector<std::string> odd = {"GamePlay0",
                                          "it's",
                                          "'); DROP TABLE events; --",
                                          "Levelfailed4",
                                          "名前 \"quoted\"",
                                          std::string("a\0b", 3)};
    // Declared outside the block because the second run is compared with session + 1 after the
    // first object is gone.
    std::int64_t session = 0;
    {
        AnalyticsSdk sdk(dir.path());
        // Logged before any thread starts, so these six names must be the first six in the record.
        for (const std::string& name : odd) sdk.logEvent(name);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value because the loop goes on changing it; sdk can be a reference
            // since every thread is joined before the block ends.
            threads.emplace_back([&sdk, t] {
                for (int i = 0; i < 50; ++i)
                    sdk.logEvent("T" + std::to_string(t) + "-" + std::to_string(i));
            });
        }
        // Joining first means all 200 thread events have been logged before flush is asked to
        // write them.
        for (std::thread& t : threads) t.join();
        EXPECT_TRUE(sdk.flush());
        session = sdk.session();
        EXPECT_GT(session, 0);

        const AnalyticsRecord record = readAnalyticsRecord(sdk.file());
        ASSERT_TRUE(record.error.empty()) << record.error;
        const std::vector<std::string> names = namesIn(record);
        EXPECT_EQ(names, sdk.events());  // the file keeps the order of the calls
        // 6 odd names plus 4 threads of 50 events gives 206. This is an ASSERT because the next
        // check forms begin() + 6, which needs at least that many elements.
        ASSERT_EQ(names.size(), odd.size() + 200);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + odd.size()), odd);
        // Each thread's own events stay in its order.
        for (int t = 0; t < 4; ++t) {
            int next = 0;
            for (const std::string& n : names) {
                // rfind with position 0 matches only at the start of the name. For t = 2 the names
                // must run T2-0, T2-1 and so on to T2-49, so a lost, repeated or swapped event
                // shows up as a mismatch with next.
                if (n.rfind("T" + std::to_string(t) + "-", 0) == 0) {
                    EXPECT_EQ(n, "T" + std::to_string(t) + "-" + std::to_string(next));
                    ++next;
                }
            }
            EXPECT_EQ(next, 50);
        }
        for (const RecordedEvent& e : record.events) {
            EXPECT_EQ(e.session, session);
            EXPECT_EQ(e.time.size(), 24u) << e.time;  // 2024-05-01T12:00:00.123Z
        }
    }
    // A second run is a second session; the first one's events are still there.
    {
        AnalyticsSdk again(dir.path());
        again.logEvent("MainMenu");
        EXPECT_TRUE(again.flush());
        EXPECT_EQ(again.session(), session + 1);
    }
    const AnalyticsRecord record = readAnalyticsRecord(dir / AnalyticsSdk::kFileName);
    EXPECT_EQ(record.sessions, 2);
    EXPECT_EQ(namesIn(record, session + 1), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(namesIn(record, session).size(), odd.size() + 200);
}

TEST(AnalyticsSdkTest, EventsLoggedJustBeforeTheSdkGoesAreWrittenOut) {
    test::TempDir dir;
    {
        AnalyticsSdk sdk(dir.path());
        // There is no flush here on purpose: leaving the block must be enough to get all 100
        // events into the file.
        for (int i = 0; i < 100; ++i) sdk.logEvent("E" + std::to_string(i));
    }
    EXPECT_EQ(readAnalyticsRecord(dir / AnalyticsSdk::kFileName).events.size(), 100u);
}

TEST(AnalyticsSdkTest, TheDependencyCheckCompletesOnABackgroundTask) {
    test::TempDir dir;
    AnalyticsSdk sdk(dir.path());
    sdk.logEvent("before the check");  // accepted at any time
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because the continuations write these from another thread while the test thread reads
    // them.
    std::atomic<int> calls{0};
    std::atomic<bool> offMain{true};
    DependencyCheck check = sdk.checkAndFixDependenciesAsync();
    // The lambda refers to locals of this test, so wait() has to return before any of them goes
    // out of scope.
    check.continueWith([&](DependencyStatus status) {
        EXPECT_EQ(status, DependencyStatus::Available);
        if (std::this_thread::get_id() == main) offMain = false;
        sdk.defaultInstance();
        ++calls;
    });
    check.wait();
    EXPECT_TRUE(check.isCompleted());
    EXPECT_EQ(check.status(), DependencyStatus::Available);
    // Attached after completion: still runs, still in the background.
    check.continueWith([&](DependencyStatus) {
        if (std::this_thread::get_id() == main) offMain = false;
        ++calls;
    });
    // The count of 2 below relies on wait() covering continuations as well as the check itself,
    // even one attached after completion.
    check.wait();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(offMain);
    EXPECT_TRUE(sdk.hasDefaultInstance());
    EXPECT_EQ(sdk.defaultInstance().session, sdk.session());
    EXPECT_TRUE(sdk.flush());
    // The check and the default instance must leave no events of their own in the record.
    EXPECT_EQ(namesIn(readAnalyticsRecord(sdk.file())),
              std::vector<std::string>{"before the check"});
}

TEST(AnalyticsSdkTest, ADamagedRecordIsSetAsideAndAFreshOneStarted) {
    test::TempDir dir;
    const fs::path file = dir / AnalyticsSdk::kFileName;
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the SDK opens it.
    std::ofstream(file) << "this is not a database, but somebody's data";
    logRecord::clear();
    {
        AnalyticsSdk sdk(dir.path());
        sdk.logEvent("MainMenu");
        EXPECT_TRUE(sdk.flush());
    }
    EXPECT_EQ(namesIn(readAnalyticsRecord(file)), std::vector<std::string>{"MainMenu"});
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // The rest of the name after the prefix is left open, so the directory is scanned. The
        // fresh analytics.sqlite doesn't match the prefix and isn't counted.
        if (entry.path().filename().string().rfind("analytics.sqlite.damaged-", 0) == 0) {
            ++aside;
            std::ifstream in(entry.path());
            // Reads the whole file; the {} is a default-constructed iterator, which marks the end
            // of the stream.
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(kept, "this is not a database, but somebody's data");
        }
    }
    EXPECT_EQ(aside, 1);
    int warnings = 0;
    for (const LogEntry& e : logRecord::entries())
        if (e.level == LogLevel::Warning && e.text.find("set aside") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST(AnalyticsSdkTest, ARecordThatCannotBeOpenedKeepsEventsInMemoryAndSaysSo) {
    test::TempDir dir;
    fs::create_directory(dir / AnalyticsSdk::kFileName);  // a directory where the file should be
    logRecord::clear();
    AnalyticsSdk sdk(dir.path());
    sdk.logEvent("GamePlay0");
    // False tells the caller that the events did not reach a file, although events() still returns
    // them.
    EXPECT_FALSE(sdk.flush());
    EXPECT_EQ(sdk.events(), std::vector<std::string>{"GamePlay0"});
    DependencyCheck check = sdk.checkAndFixDependenciesAsync();
    check.wait();
    EXPECT_EQ(check.status(), DependencyStatus::UnavailableOther);
    int errors = 0;
    for (const LogEntry& e : logRecord::entries())
        if (e.level == LogLevel::Error && e.text.find("kept in memory") != std::string::npos)
            ++errors;
    // Opening, flushing and checking all meet the same obstacle, yet it is reported once.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(fs::is_directory(dir / AnalyticsSdk::kFileName));  // left alone
}

// The disk fills up under the record (a child process with a cap on the size of the files it
// writes): the events are lost to the file, said once with the cause, and the record stays
// readable with what it held. The child's exit code is 0, or the line of the check that failed.
int writeOnAFullDisk(const fs::path& dir) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the cap fails as on a full disk
    rlimit cap{};
    // Read first so that only the soft limit changes and the hard limit is passed back as it was.
    getrlimit(RLIMIT_FSIZE, &cap);
    const rlimit full{static_cast<rlim_t>(fs::file_size(dir / AnalyticsSdk::kFileName) + 32 * 1024),
                      cap.rlim_max};
    logRecord::clear();
    // Opened before the cap is set, so the failure falls on writing events and not on opening the
    // record.
    AnalyticsSdk sdk(dir);
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) return __LINE__;
    // Each name is 1,005 characters, so 200 of them come to about 201,000 bytes, far beyond the
    // 32,768 allowed on top of the current size.
    for (int i = 0; i < 200; ++i) sdk.logEvent("Event" + std::string(1000, 'x'));
    if (sdk.flush()) return __LINE__;
    int lines = 0;
    for (const LogEntry& e : logRecord::entries()) {
        if (e.level != LogLevel::Error) continue;
        ++lines;
        // The cause ("database or disk is full", "disk I/O error"), not a failed rollback's.
        if (e.text.find("disk") == std::string::npos) return __LINE__;
    }
    // An exit status carries only 8 bits, so a returned __LINE__ reaches the parent intact only
    // while this function sits within the first 255 lines of the file.
    return lines == 1 ? 0 : __LINE__;
}

TEST(AnalyticsSdkTest, AFullDiskLosesTheEventsSayingWhyOnceAndKeepsTheRecord) {
    test::TempDir dir;
    {
        AnalyticsSdk before(dir.path());
        before.logEvent("GamePlay0");
        ASSERT_TRUE(before.flush());
    }
    // The first SDK object is already gone here: an SQLite connection must not be carried across
    // fork, and only the calling thread exists in the child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit keeps the child from returning into the test body, where it would destroy dir as well
    // and go on running tests.
    if (child == 0) _exit(writeOnAFullDisk(dir.path()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check at line " << WEXITSTATUS(status);
    const AnalyticsRecord record = readAnalyticsRecord(dir / AnalyticsSdk::kFileName);
    EXPECT_TRUE(record.error.empty()) << record.error;
    // Restricted to the session written before the fork, which has to come through the child's
    // failed writes unchanged.
    EXPECT_EQ(namesIn(record, 1), std::vector<std::string>{"GamePlay0"});
}

TEST(AnalyticsSdkTest, MemoryStaysBoundedWhateverTheNumberOfEvents) {
    AnalyticsSdk sdk{fs::path()};
    // With the final event, 2,001 more are logged than events() may return, so the oldest must
    // drop out.
    const std::size_t n = AnalyticsSdk::kRecentEvents + 2'000;
    for (std::size_t i = 0; i < n; ++i) sdk.logEvent(i % 2 == 0 ? "GamePlay1" : "Cash");
    sdk.logEvent("Levelcompleted1");
    const std::vector<std::string> recent = sdk.events();
    ASSERT_EQ(recent.size(), AnalyticsSdk::kRecentEvents);
    EXPECT_EQ(recent.back(), "Levelcompleted1");
    // Counts cover dropped events too. Even values of i log GamePlay1, so n / 2 is exact only for
    // an even n: with n = 5 there would be 3, not 2. Keep that in mind when changing
    // kRecentEvents.
    EXPECT_EQ(sdk.eventCount("GamePlay1"), n / 2);
    EXPECT_EQ(sdk.eventCount("Levelcompleted1"), 1u);
    EXPECT_EQ(sdk.eventCount("Never"), 0u);
}

TEST(AnalyticsSdkTest, ReadingARecordNeverMakesOneAndNamesWhatIsWrong) {
    test::TempDir dir;
    // A missing record is not an error: exists is false and error stays empty, which lets callers
    // tell it from a bad one.
    const AnalyticsRecord none = readAnalyticsRecord(dir / "analytics.sqlite");
    EXPECT_FALSE(none.exists);
    EXPECT_TRUE(none.error.empty());
    EXPECT_FALSE(fs::exists(dir / "analytics.sqlite"));

    // Another program's database.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "other.sqlite").c_str(), &db), SQLITE_OK);
    // The table makes this a valid SQLite database with the wrong contents, a different case from
    // a file that is no database.
    sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const AnalyticsRecord other = readAnalyticsRecord(dir / "other.sqlite");
    EXPECT_TRUE(other.exists);
    EXPECT_NE(other.error.find("other.sqlite"), std::string::npos) << other.error;
    EXPECT_NE(other.error.find("not an analytics record"), std::string::npos) << other.error;
}

}  // namespace
}  // namespace ls::sdk

/*
 * Checks the preference store against real SQLite files: typed reads and writes, replacement of
 * files it cannot use, and writes that the file cannot take for a while. Tests write through one
 * PrefsStore and then read through a second one on the same path, which shows what reached the
 * file and not just what the first one remembers. Raw SQLite connections and file edits set up the
 * locked and damaged states. The process-wide log is part of the checks, so it is cleared before
 * the step whose messages are counted.
 */
#include "platform/prefs/prefs_store.h"

#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

namespace ls {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so the bytes are flushed and the file is closed before the function
// returns.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Goes to SQLite directly, past PrefsStore, to make files that the store itself would not write.
// It returns void because the ASSERT macros leave the function with a plain return.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Log lines of `level` that contain every one of `parts`.
std::size_t logLinesWith(LogLevel level, const std::vector<std::string>& parts) {
    std::size_t n = 0;
    for (const LogEntry& e : logRecord::entries()) {
        bool all = e.level == level;
        for (const std::string& p : parts) all = all && e.text.find(p) != std::string::npos;
        n += all ? 1 : 0;
    }
    return n;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    // Tests in one process share the log, so it is emptied here and a later size counts this
    // test's messages alone.
    void SetUp() override { logRecord::clear(); }
    fs::path file() const { return dir / "prefs.sqlite"; }
    TempDir dir;
};

TEST_F(PrefsStoreTest, AbsentKeysReadTheirDefaults) {
    PrefsStore store = PrefsStore::open(file());
    EXPECT_FALSE(store.isInMemory());
    EXPECT_EQ(store.getInt("Activity", 0), 0);
    EXPECT_EQ(store.getInt("Cash", 1000), 1000);
    EXPECT_EQ(store.getText("ModePref", ""), "");
    EXPECT_EQ(store.getText("CurrentEnv", "x"), "x");
    EXPECT_EQ(store.getFloat("volume", 0.5f), 0.5f);
    EXPECT_FALSE(store.hasKey("Activity"));
    EXPECT_TRUE(store.entries().empty());
    // Opening is enough to create the file; no write is needed.
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(logRecord::size(), 0u);
}

// Keys and values that would break a statement built by splicing text.
const std::vector<std::string> kAwkwardTexts = {
    "",
    "plain",
    "it's",
    "\"double\"",
    "'; DROP TABLE prefs; --",
    "a;b;c",
    "x' OR '1'='1",
    "Grüße, 日本語, 🎮",
    std::string("nul\0inside", 10),
    "line\nbreak\ttab",
    std::string(10000, 'L'),
};

TEST_F(PrefsStoreTest, ValuesRoundTripAndSurviveReopening) {
    // The limits and their neighbours would show a value that is narrowed or wraps on its way
    // through the database.
    const std::vector<int> ints = {0, 1, -1, 7, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -3.5f,
                                       1e-30f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity()};
    // The defaults (42, 42.0f, "absent", -5) differ from the saved values, so a lost entry cannot
    // pass for a stored one. The check runs on the store that wrote the values and again after
    // reopening, to tell a failed write from one that was not kept in the file.
    auto check = [&](const PrefsStore& store) {
        for (std::size_t i = 0; i < ints.size(); ++i) {
            EXPECT_EQ(store.getInt("int" + std::to_string(i), 42), ints[i]) << i;
        }
        for (std::size_t i = 0; i < floats.size(); ++i) {
            EXPECT_EQ(store.getFloat("float" + std::to_string(i), 42.0f), floats[i]) << i;
        }
        for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
            const std::string& t = kAwkwardTexts[i];
            EXPECT_EQ(store.getText("text " + t, "absent"), t) << i;   // awkward key and value
            EXPECT_EQ(store.getInt(t, -5), static_cast<int>(i)) << i;  // awkward key alone
        }
    };
    {
        PrefsStore store = PrefsStore::open(file());
        for (std::size_t i = 0; i < ints.size(); ++i)
            store.setInt("int" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) {
            store.setFloat("float" + std::to_string(i), floats[i]);
        }
        for (std::size_t i = 0; i < kAwkwardTexts.size(); ++i) {
            store.setText("text " + kAwkwardTexts[i], kAwkwardTexts[i]);
            store.setInt(kAwkwardTexts[i], static_cast<int>(i));
        }
        check(store);
    }
    PrefsStore reopened = PrefsStore::open(file());
    check(reopened);
    EXPECT_TRUE(reopened.setAsidePath().empty());
    // 8 ints, 7 floats and 11 texts stored under two keys each give 37 entries: no awkward key has
    // overwritten another.
    EXPECT_EQ(reopened.entries().size(), ints.size() + floats.size() + 2 * kAwkwardTexts.size());
    EXPECT_EQ(logRecord::size(), 0u);
}

// Values are not converted between types: the text "1000" is not parsed as an int, and the int 3
// is not widened to a float. The stored entry stays in place after such a read.
TEST_F(PrefsStoreTest, AReadOfAnotherTypeGivesTheDefault) {
    PrefsStore store = PrefsStore::open(file());
    store.setText("Cash", "1000");
    store.setInt("ModePref", 3);
    store.setFloat("ratio", 0.25f);
    EXPECT_EQ(store.getInt("Cash", -1), -1);
    EXPECT_EQ(store.getFloat("Cash", -1.0f), -1.0f);
    EXPECT_EQ(store.getText("ModePref", "none"), "none");
    EXPECT_EQ(store.getFloat("ModePref", -1.0f), -1.0f);
    EXPECT_EQ(store.getInt("ratio", -1), -1);
    EXPECT_TRUE(store.hasKey("Cash"));

    // A write through another setter replaces value and type.
    store.setInt("Cash", 2000);
    EXPECT_EQ(store.getInt("Cash", 0), 2000);
    EXPECT_EQ(store.getText("Cash", "gone"), "gone");
    EXPECT_EQ(store.entry("Cash")->type, PrefType::Int);
}

// Both stores stay open, so a write has to be in the database when the setter returns, and a read
// has to see the current file and not a copy taken at open.
TEST_F(PrefsStoreTest, AWriteIsSeenAtOnceThroughAnotherConnection) {
    PrefsStore game = PrefsStore::open(file());
    PrefsStore other = PrefsStore::open(file());
    game.setInt("Activity", 5);
    EXPECT_EQ(other.getInt("Activity", 0), 5);
    // Cash is absent here, so the read gives its default 1000 and 2000 is written.
    other.setInt("Cash", other.getInt("Cash", 1000) + 1000);
    EXPECT_EQ(game.getInt("Cash", 0), 2000);
    game.setText("ModePref", "MotherLife");
    EXPECT_EQ(other.getText("ModePref"), "MotherLife");
}

TEST_F(PrefsStoreTest, EntriesAreListedByKeyWithTheirTypes) {
    PrefsStore store = PrefsStore::open(file());
    store.setText("b", "two");
    store.setInt("c", 3);
    store.setFloat("a", 1.5f);
    const std::vector<PrefEntry> all = store.entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(all[0].type, PrefType::Float);
    // 1.5 has an exact binary form, so comparing it without a tolerance holds.
    EXPECT_EQ(all[0].floatValue, 1.5);
    EXPECT_EQ(all[1].key, "b");
    EXPECT_EQ(all[1].type, PrefType::Text);
    EXPECT_EQ(all[1].textValue, "two");
    EXPECT_EQ(all[2].key, "c");
    EXPECT_EQ(all[2].type, PrefType::Int);
    EXPECT_EQ(all[2].intValue, 3);
    EXPECT_FALSE(store.entry("d").has_value());

    // The store stays usable after the wipe: the same connection then reads defaults.
    EXPECT_TRUE(store.deleteAll());
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.getInt("c", -1), -1);
}

// SQLite stores a NaN as NULL, which would lose the number. The setter refuses it instead, so the
// earlier 0.5 stays readable.
TEST_F(PrefsStoreTest, NotANumberIsRefusedAndReported) {
    PrefsStore store = PrefsStore::open(file());
    store.setFloat("ratio", 0.5f);
    store.setFloat("ratio", std::nanf(""));
    EXPECT_EQ(store.getFloat("ratio", -1.0f), 0.5f);
    EXPECT_EQ(logLinesWith(LogLevel::Error, {"ratio", "not a number"}), 1u);
}

// SQLite takes a file of zero length as an empty database, so this must count as new and not as
// damaged: nothing is set aside or logged.
TEST_F(PrefsStoreTest, AnEmptyFileIsTakenAsANewStore) {
    writeFile(file(), "");
    PrefsStore store = PrefsStore::open(file());
    EXPECT_FALSE(store.isInMemory());
    EXPECT_TRUE(store.setAsidePath().empty());
    store.setInt("Activity", 2);
    EXPECT_EQ(PrefsStore::open(file()).getInt("Activity", 0), 2);
    EXPECT_EQ(logRecord::size(), 0u);
}

// A store with enough keys to span several pages, closed so that everything is in the main file.
void makeBigStore(const fs::path& file) {
    // 400 values of 200 bytes are 80,000 bytes, about 20 pages of 4096, so the damage cases have
    // pages beyond the first to cut or overwrite. The store closes on return.
    PrefsStore store = PrefsStore::open(file);
    for (int i = 0; i < 400; ++i) store.setText("key" + std::to_string(i), std::string(200, 'v'));
}

// A plain function pointer, so the lambdas in the table cannot capture; the file path is all they
// are given.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path& file);
};

// Three kinds of unusable file: bytes that are no database, a database with broken pages, and a
// sound database whose tables or version are not the ones expected. All of them must end the same
// way.
const DamageCase kDamageCases[] = {
    {"garbage bytes", [](const fs::path& f) { writeFile(f, std::string(5000, '\x5a') + "junk"); }},
    {"a few garbage bytes", [](const fs::path& f) { writeFile(f, "not a database"); }},
    {"truncated",
     [](const fs::path& f) {
         makeBigStore(f);
         // Leaves 12,388 bytes: three full pages and 100 bytes of a fourth. The header at the
         // start survives, so the file still looks like a database.
         fs::resize_file(f, 3 * 4096 + 100);
     }},
    {"a page overwritten",
     [](const fs::path& f) {
         makeBigStore(f);
         std::string bytes = readFile(f);
         // Overwrites the first 512 bytes of the second page. The first page with the SQLite
         // header is untouched, so a check of the header alone would not notice this.
         for (std::size_t i = 4096; i < 4096 + 512; ++i) bytes[i] = static_cast<char>(i * 7);
         writeFile(f, bytes);
     }},
    {"another program's database",
     [](const fs::path& f) {
         runSql(f,
                "CREATE TABLE settings (name TEXT, value TEXT); INSERT INTO settings VALUES ('a', "
                "'b');");
     }},
    {"a table of the wrong form",
     [](const fs::path& f) {
         runSql(f,
                "CREATE TABLE prefs (key TEXT, value TEXT); PRAGMA application_id = 1280528454; "
                "PRAGMA user_version = 1;");
     }},
    {"a newer schema version",
     [](const fs::path& f) {
         makeBigStore(f);
         // The data is sound here; the version number alone must make the store step back from a
         // layout it does not know.
         runSql(f, "PRAGMA user_version = 9;");
     }},
    {"garbage with a log beside it",
     [](const fs::path& f) {
         writeFile(f, std::string(4096, '\x01'));
         // SQLite looks for a log under the database's name plus "-wal". Left behind, this one
         // would sit beside the fresh store.
         writeFile(fs::path(f.string() + "-wal"), "wal bytes");
     }},
};

TEST_F(PrefsStoreTest, ADamagedStoreIsSetAsideReportedOnceAndReplaced) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const fs::path f = caseDir / "prefs.sqlite";
        c.make(f);
        // Taken before the open, which moves the file away and puts a new one at this path.
        const std::string damaged = readFile(f);
        const bool hadWal = fs::exists(f.string() + "-wal");
        logRecord::clear();

        PrefsStore store = PrefsStore::open(f);

        EXPECT_FALSE(store.isInMemory()) << store.openError();
        const fs::path aside = store.setAsidePath();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), caseDir.path());
        // rfind with start 0 can match at the front only, so 0 means that the name begins with
        // this text.
        EXPECT_EQ(aside.filename().string().rfind("prefs.sqlite.damaged-", 0), 0u) << aside;
        // Kept exactly as found, with its log.
        EXPECT_EQ(readFile(aside), damaged);
        EXPECT_EQ(fs::exists(aside.string() + "-wal"), hadWal);
        // Reported once, naming both files.
        EXPECT_EQ(logLinesWith(LogLevel::Warning, {f.string(), aside.string()}), 1u);
        EXPECT_EQ(logRecord::size(), 1u);

        // The fresh store works and stays healthy.
        EXPECT_EQ(store.getInt("key1", -1), -1);
        store.setInt("Activity", 3);
        EXPECT_EQ(store.getInt("Activity", 0), 3);
        // Opening the replacement must not set it aside in turn, and the log still holds the
        // single warning from the first open.
        PrefsStore again = PrefsStore::open(f);
        EXPECT_EQ(again.getInt("Activity", 0), 3);
        EXPECT_TRUE(again.setAsidePath().empty());
        EXPECT_EQ(logRecord::size(), 1u);
    }
}

TEST_F(PrefsStoreTest, ASecondDamagedStoreGetsItsOwnName) {
    writeFile(file(), "broken once");
    // The store is a temporary that closes at the end of this statement, so the next write
    // replaces a file that is no longer open. The second name must differ although both are made
    // moments apart, or the first saved copy would be lost.
    const fs::path first = PrefsStore::open(file()).setAsidePath();
    writeFile(file(), "broken twice");
    const fs::path second = PrefsStore::open(file()).setAsidePath();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(readFile(first), "broken once");
    EXPECT_EQ(readFile(second), "broken twice");
}

// The missing parent directory is not created. The store keeps the requested path and says why it
// failed, but holds its values in memory.
TEST_F(PrefsStoreTest, AStoreThatCannotBeOpenedFallsBackToMemory) {
    const fs::path unreachable = dir / "no-such-dir" / "prefs.sqlite";
    PrefsStore store = PrefsStore::open(unreachable);
    EXPECT_TRUE(store.isInMemory());
    EXPECT_FALSE(store.openError().empty());
    EXPECT_EQ(store.path(), unreachable);
    EXPECT_EQ(logLinesWith(LogLevel::Error, {unreachable.string()}), 1u);
    EXPECT_FALSE(fs::exists(unreachable.parent_path()));

    // The game still runs on it for this run.
    store.setInt("Cash", 2000);
    EXPECT_EQ(store.getInt("Cash", 1000), 2000);
}

// A directory is not a damaged store, so it must not be renamed out of the way like one.
TEST_F(PrefsStoreTest, ADirectoryInTheWayIsLeftAlone) {
    fs::create_directories(file() / "inside");
    PrefsStore store = PrefsStore::open(file());
    EXPECT_TRUE(store.isInMemory());
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_TRUE(fs::is_directory(file() / "inside"));
}

TEST_F(PrefsStoreTest, AStoreLockedByAnotherWriterKeepsWritesAndSavesThemLater) {
    { PrefsStore::open(file()).setInt("cash", 10); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // This second connection holds the write lock until its COMMIT below, so the store's writes
    // fail in between.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    logRecord::clear();
    {
        PrefsStore store = PrefsStore::open(file());
        for (int i = 1; i <= 50; ++i) store.setInt("cash", 10 + i);
        store.setText("name", "Ana");
        // Kept writes are counted by key: 50 writes to cash and one to name leave two, with the
        // last value, 10 + 50 = 60.
        EXPECT_EQ(store.keptWrites(), 2u);
        EXPECT_EQ(store.getInt("cash"), 60);
        EXPECT_EQ(store.getText("name"), "Ana");
        // The list merges kept writes with the saved ones: cash is in both and appears once, name
        // is not in the file yet.
        EXPECT_EQ(store.entries().size(), 2u);
        EXPECT_FALSE(store.saveKeptWrites());
        // 51 failed writes and a failed save give one warning, so a long lock does not flood the
        // log.
        EXPECT_EQ(logLinesWith(LogLevel::Warning, {"cannot take writes now"}), 1u);
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_TRUE(store.saveKeptWrites());
        EXPECT_EQ(store.keptWrites(), 0u);
    }
    sqlite3_close(other);
    PrefsStore reopened = PrefsStore::open(file());
    EXPECT_EQ(reopened.getInt("cash"), 60);
    EXPECT_EQ(reopened.getText("name"), "Ana");
}

TEST_F(PrefsStoreTest, KeptWritesAreSavedWhenTheStoreCloses) {
    { PrefsStore::open(file()).setInt("cash", 1); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        PrefsStore store = PrefsStore::open(file());
        store.setInt("cash", 2);
        ASSERT_EQ(store.keptWrites(), 1u);
        // The other writer lets go while the store is closing.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        // Assigning over the store closes the old one, which must save its kept write on the way
        // out. The lock may still be held then, for up to about 100 ms, so closing has to wait for
        // it and not give up at once.
        store = PrefsStore::openInMemory();
        // The thread uses `other`, so it must end before that connection is closed below.
        release.join();
    }
    sqlite3_close(other);
    EXPECT_EQ(PrefsStore::open(file()).getInt("cash"), 2);
}

TEST_F(PrefsStoreTest, AReadOnlyStoreIsReportedAtOpenAndKeepsWritesInMemory) {
    { PrefsStore::open(file()).setInt("cash", 5); }
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root may write despite the permission bits, and then the case cannot be set up. Append mode
    // tests this without changing the file.
    if (std::ofstream(file(), std::ios::app)) GTEST_SKIP() << "the file stays writable (root)";
    logRecord::clear();
    PrefsStore store = PrefsStore::open(file());
    // Reported at open, before any write has failed; the failed writes below add one warning of
    // their own for the two of them.
    EXPECT_EQ(logLinesWith(LogLevel::Warning, {"is read-only"}), 1u);
    store.setInt("cash", 6);
    store.setInt("cash", 7);
    EXPECT_EQ(store.getInt("cash"), 7);
    EXPECT_EQ(logLinesWith(LogLevel::Warning, {"cannot take writes now"}), 1u);
}

// A disk that fills up while the game saves, as a child process with a cap on the size of the
// files it writes (the -wal grows past it: the write fails as on a full disk). Each row writes a
// value too big to fit, then either gets the space back a moment later or keeps the disk full
// until the store closes. The store must keep the write in memory and read it back, say so once,
// save it when it can, and never damage or lose what was saved before the disk filled up.
struct FullDiskCase {
    const char* name;
    bool spaceComesBack;
};

const FullDiskCase kFullDiskCases[] = {
    {"space comes back", true},
    {"full until the store closes", false},
};

// The checks of the child: its exit code is 0 when they all hold, else the failing check's line.
int fillTheDisk(const fs::path& file, bool spaceComesBack) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the cap fails with EFBIG instead
    rlimit cap{};
    getrlimit(RLIMIT_FSIZE, &cap);
    // The cap is the current size plus 64 KiB, and the value written below has 512 KiB. Only the
    // soft limit is lowered: a process without privileges cannot raise a hard limit again, and the
    // space has to come back later.
    const rlimit full{static_cast<rlim_t>(fs::file_size(file) + 64 * 1024), cap.rlim_max};
    logRecord::clear();
    // Opened before the cap is set, so that it is the writes that fail and not the open.
    PrefsStore store = PrefsStore::open(file);
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) return __LINE__;
    const std::string big(512 * 1024, 'x');
    store.setText("Story", big);
    store.setInt("Cash", 3000);
    if (store.keptWrites() != 2) return __LINE__;
    // Both values must be readable while neither is in the file, and Cash must give the new 3000
    // and not the 2000 saved earlier.
    if (store.getText("Story") != big || store.getInt("Cash") != 3000) return __LINE__;
    if (logLinesWith(LogLevel::Warning, {"cannot take writes now"}) != 1) return __LINE__;
    if (!spaceComesBack) return 0;  // closing fails to save them: said once, the file intact
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) return __LINE__;
    if (!store.saveKeptWrites() || store.keptWrites() != 0) return __LINE__;
    return 0;
}

TEST_F(PrefsStoreTest, AFullDiskKeepsTheWritesAndLosesNothingSavedBefore) {
    for (const FullDiskCase& c : kFullDiskCases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const fs::path f = caseDir / "prefs.sqlite";
        {
            // This store closes before the fork: an SQLite connection must not be carried into a
            // child process.
            PrefsStore before = PrefsStore::open(f);
            before.setInt("Activity", 4);
            before.setInt("Cash", 2000);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The size limit belongs to the child, so the parent can still write freely. _exit ends
        // the child without running the test framework's own exit work a second time; the store is
        // local to fillTheDisk and has closed by then.
        if (child == 0) _exit(fillTheDisk(f, c.spaceComesBack));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Told apart from a failed check, since a child killed by a signal has no exit code to
        // read.
        ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the check at line " << WEXITSTATUS(status);

        logRecord::clear();
        PrefsStore after = PrefsStore::open(f);
        EXPECT_FALSE(after.isInMemory());
        EXPECT_TRUE(after.setAsidePath().empty()) << "the store was damaged";
        EXPECT_EQ(after.getInt("Activity", -1), 4);
        if (c.spaceComesBack) {
            EXPECT_EQ(after.getInt("Cash", -1), 3000);
            EXPECT_EQ(after.getText("Story").size(), 512u * 1024u);
        } else {
            // The write of 3000 did not reach the file, so the value saved before the disk filled
            // up is back.
            EXPECT_EQ(after.getInt("Cash", -1), 2000);
        }
        EXPECT_EQ(logRecord::size(), 0u);
    }
}

}  // namespace
}  // namespace ls

// A write that returned survives a crash of the process: a child writes numbered values and
// reports each finished write over a pipe; it is killed with SIGKILL at a random moment (in the
// middle of opening the store, of a write, or between writes), and every write it reported must
// be there when the store is opened again.

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace ls {
namespace {

constexpr int kRounds = 30;
constexpr int kMaxWritesPerChild = 1'000'000;  // a child that is never killed still ends

[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int first, int reportFd) {
    PrefsStore store = PrefsStore::open(file);
    for (int i = first; i < first + kMaxWritesPerChild; ++i) {
        store.setInt("n" + std::to_string(i), i);
        store.setText("last", std::to_string(i));
        if (write(reportFd, &i, sizeof i) != sizeof i) break;
    }
    _exit(0);
}

TEST(PrefsCrashTest, EveryReportedWriteSurvivesSigkill) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    std::mt19937 rng(20240611);
    // The moments: after some reported writes (none in a fifth of the rounds, so that some
    // kills land while the store is being opened or made), then a little longer.
    std::uniform_int_distribution<int> writesFirst(-60, 300);
    std::uniform_int_distribution<int> delayMicros(0, 2000);
    int next = 0;           // the first number the next child writes
    int reportedTotal = 0;  // writes reported done over all rounds

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(file, next, fds[1]);
        }
        close(fds[1]);
        int last = next - 1;
        auto takeReport = [&] {
            int n = 0;
            if (read(fds[0], &n, sizeof n) != sizeof n) return false;
            EXPECT_EQ(n, last + 1);
            last = n;
            return true;
        };
        for (int wanted = writesFirst(rng); last - next + 1 < wanted && takeReport();) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
        while (takeReport()) {
        }
        close(fds[0]);
        reportedTotal += last - next + 1;

        logRecord::clear();
        PrefsStore store = PrefsStore::open(file);
        ASSERT_FALSE(store.isInMemory()) << store.openError();
        ASSERT_TRUE(store.setAsidePath().empty()) << "a killed writer left the store damaged";
        for (int i = next; i <= last; ++i) {
            ASSERT_EQ(store.getInt("n" + std::to_string(i), -1), i) << "lost write " << i;
        }
        if (last >= 0) {
            EXPECT_GE(std::stoi(store.getText("last", "-1")), last);
        }
        EXPECT_EQ(logRecord::size(), 0u);
        next = last + 1;
    }
    // Nothing of an earlier round went missing later either.
    PrefsStore store = PrefsStore::open(file);
    for (int i = 0; i < next; ++i) {
        ASSERT_EQ(store.getInt("n" + std::to_string(i), -1), i) << "lost write " << i;
    }
    // The rounds must have killed writers in the thick of it, not only before their first write.
    EXPECT_GT(reportedTotal, 100);
}

}  // namespace
}  // namespace ls

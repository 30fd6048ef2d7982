/*
 * Checks the order in which an EventList runs its callbacks, what an error in one of them does to
 * the rest, and how guarded contains an error in a single block. Persistent calls carry a name,
 * which the log uses, and survive the removal of listeners. Callbacks have run by the time raise
 * returns, so the tests read their captured counters straight after it.
 */
#include <gtest/gtest.h>

#include "platform/core/event_list.h"
#include "platform/core/guarded.h"
#include "platform/core/log.h"

namespace ls {
namespace {

TEST(EventList, PersistentCallsRunInOrderThenHandlers) {
    EventList list;
    std::vector<int> order;
    // Added ahead of both persistent calls on purpose: plain insertion order would give 3, 1, 2,
    // 4.
    list.addListener([&] { order.push_back(3); });
    list.addPersistentCall("first", [&] { order.push_back(1); });
    list.addPersistentCall("second", [&] { order.push_back(2); });
    list.addListener([&] { order.push_back(4); });
    list.raise();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(EventList, AnErrorInOneCallbackIsLoggedAndTheRestRun) {
    EventList list;
    int ran = 0;
    list.addPersistentCall("/Managers GameManager.Win", [] { throw std::runtime_error("nope"); });
    list.addPersistentCall("ok", [&] { ++ran; });
    // Throws an int, not a std::exception, so raise has to catch errors of other types too; it
    // accounts for the second log entry.
    list.addListener([] { throw 42; });
    list.addListener([&] { ++ran; });
    logRecord::clear();
    list.raise();
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(logRecord::contains("error in event call /Managers GameManager.Win: nope"));
    EXPECT_EQ(logRecord::size(), 2u);
}

TEST(EventList, RemoveAllListenersKeepsPersistentCalls) {
    EventList list;
    int persistent = 0, handler = 0;
    list.addPersistentCall("p", [&] { ++persistent; });
    list.addListener([&] { ++handler; });
    list.removeAllListeners();
    list.raise();
    EXPECT_EQ(persistent, 1);
    EXPECT_EQ(handler, 0);
    EXPECT_FALSE(list.empty());
}

TEST(EventList, ChangesDuringARaiseTakeEffectAfterIt) {
    EventList list;
    int added = 0, later = 0;
    list.addListener([&] { list.addListener([&] { ++added; }); });
    list.raise();
    EXPECT_EQ(added, 0);
    list.raise();
    EXPECT_EQ(added, 1);

    EventList clearing;
    // Unlike an added listener, which waits for the next raise, a removed one that has not run yet
    // is already skipped in this raise.
    clearing.addListener([&] { clearing.removeAllListeners(); });
    clearing.addListener([&] { ++later; });
    clearing.raise();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(clearing.listenerCount(), 0u);
}

TEST(EventList, EmptyListDoesNothing) {
    EventList list;
    EXPECT_TRUE(list.empty());
    EXPECT_NO_THROW(list.raise());
}

TEST(Guarded, AnErrorEndsTheGroupAndTheCallerGoesOn) {
    std::vector<int> ran;
    guarded([&] {
        ran.push_back(1);
        throw std::runtime_error("ad manager missing");
        ran.push_back(2);
    });
    ran.push_back(3);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace ls

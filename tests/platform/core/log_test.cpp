/*
 * Checks that the log record holds only the newest 10,000 lines, while its per-level totals and
 * first error cover everything logged since the last clear.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace ls {
namespace {

TEST(LogRecordTest, KeepsRecentLinesAndCountsAllOfThem) {
    logRecord::clear();
    log::error("first trouble");
    for (int i = 0; i < 25'000; ++i) log::debug("line {}", i);
    log::error("last trouble");
    EXPECT_EQ(logRecord::size(), 10'000u);
    EXPECT_EQ(logRecord::entries().back().text, "last trouble");
    EXPECT_EQ(logRecord::entries().front().text, "line 15001");
    EXPECT_EQ(logRecord::total(LogLevel::Debug), 25'000u);
    EXPECT_EQ(logRecord::total(LogLevel::Error), 2u);
    EXPECT_EQ(logRecord::firstError(), "first trouble");  // though the ring let it go
    logRecord::clear();
    EXPECT_EQ(logRecord::total(LogLevel::Error), 0u);
    EXPECT_EQ(logRecord::firstError(), "");
}

}  // namespace
}  // namespace ls

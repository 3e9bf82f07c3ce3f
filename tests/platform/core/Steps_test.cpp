/*
 * Drives a small counting coroutine through Steps<int> to pin down the outcomes of step(): a
 * yielded value, a zero once nothing is left, and an exception passed out to the caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Steps.h"

using namespace cb;

namespace {
Steps<int> countTo(int n, bool failAtEnd) {
    for (int i = 1; i <= n; ++i) co_yield i;
    if (failAtEnd) throw std::runtime_error("out of steps");
}
}  // namespace

TEST(Steps, RunsToEachYieldThenGivesNothing) {
    Steps<int> s = countTo(2, false);
    EXPECT_EQ(s.step(), 1);
    EXPECT_EQ(s.step(), 2);
    EXPECT_EQ(s.step(), 0);
    EXPECT_EQ(s.step(), 0);  // and stays finished
    EXPECT_EQ(Steps<int>{}.step(), 0);

    Steps<int> moved = countTo(3, false);
    moved.step();
    s = std::move(moved);  // the old coroutine goes, the new one goes on where it was
    EXPECT_EQ(s.step(), 2);
    // The moved-from object holds no coroutine any more, so it answers like the empty one above.
    EXPECT_EQ(moved.step(), 0);
}

TEST(Steps, AnErrorInsideReachesTheCaller) {
    Steps<int> s = countTo(1, true);
    EXPECT_EQ(s.step(), 1);
    EXPECT_THROW(s.step(), std::runtime_error);
    EXPECT_EQ(s.step(), 0);
}

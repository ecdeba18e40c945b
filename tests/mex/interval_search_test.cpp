// find_interval: the spline piece of a query, from the previous query's piece or a search.

#include "interval_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FindInterval, KeepsThePreviousPieceOrGivesWhatTheSearchGives) {
  const std::vector<double> x = {0, 1, 2.5, 3, 4.5, 6};
  const long count = static_cast<long>(x.size());
  // pieces = count: beyond the last point is a piece of its own (the cubic spline);
  // count - 1: the last interval goes on (the Akima spline).
  for (long pieces : {count, count - 1}) {
    for (long previous = -2; previous <= count + 3; ++previous) {
      for (double t = -1.0; t <= 7.0; t += 0.25) {
        // The previous piece (0 when it is none of these points' intervals) if it holds
        // t, both ends included; else the last piece whose first point is at or below t.
        const long kept = previous >= 0 && previous < count - 1 ? previous : 0;
        long expected = 0;
        if (t >= x[kept] && t <= x[kept + 1]) {
          expected = kept;
        } else {
          for (long i = 0; i < pieces; ++i)
            if (x[i] <= t) expected = i;
        }
        long last = previous;
        EXPECT_EQ(mexframe::find_interval(x.data(), count, pieces, last, t), expected)
            << "pieces " << pieces << ", previous " << previous << ", t " << t;
        EXPECT_EQ(last, expected);
      }
    }
  }
}

}  // namespace

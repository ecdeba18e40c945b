// The piece of a piecewise polynomial that a query point falls in, for the splines.
#pragma once

namespace mexframe {

// Among the ascending points x[0 .. count - 1], the interval i < pieces of t: the
// largest i with x[i] <= t, 0 below x[0]. last is the interval of the previous query,
// possibly for other points: it is kept when t lies in [x[last], x[last + 1]] and
// checked against count first. Ascending queries that move on to the next interval
// find it without a search, as the same interval the search would give.
inline long find_interval(const double* x, long count, long pieces, long& last, double t) {
  long i = last;
  if (i < 0 || i >= count - 1) i = 0;
  if (!(t >= x[i] && t <= x[i + 1])) {
    if (i + 2 < pieces && t >= x[i + 1] && t < x[i + 2]) {
      ++i;
    } else {
      long lo = 0, hi = pieces;
      while (lo + 1 < hi) {
        const long mid = (lo + hi) / 2;
        if (t >= x[mid])
          lo = mid;
        else
          hi = mid;
      }
      i = lo;
    }
  }
  last = i;
  return i;
}

}  // namespace mexframe

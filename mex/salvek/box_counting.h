// Box counting of a point set on regular grids: per partition count and per number of
// leading coordinates, the number of occupied boxes, the sum of p log2 p and the sum of
// p^2 over the boxes, p being the fraction of the points in a box.
#pragma once

#include "log2_scale.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace salvek {

using mexframe::log2_divisor;
// The size of the key buffer: one box number per coordinate.
inline constexpr long max_dimension = 512;

// Fed by the tree walk with every node: a node of level l is an occupied box of the first
// l + 1 coordinates, its count the points in it.
struct dim_estimator {
  dim_estimator(long dimension, long points)
      : boxes(dimension, 0), info(dimension, 0.0), corr(dimension, 0.0), points(points) {}

  void visit(int level, long count) {
    ++boxes[level];
    total += count;
    const double q = static_cast<double>(count) / static_cast<double>(points);
    info[level] += (std::log(q) / log2_divisor) * q;
    corr[level] += q * q;
  }

  std::vector<long> boxes;
  std::vector<double> info;
  std::vector<double> corr;
  long points;
  long total = 0;
};

struct ValueRange {
  double min;
  double max;
};

// The smallest and the largest of count >= 1 values. Both are NaN when any value is NaN, so that
// a NaN never passes for a set of identical values but meets the range check of the boxes.
ValueRange value_range(const double* values, std::size_t count);

enum class Status { ok, out_of_range, out_of_memory, incomplete_tree };

// Covers the N x D points X (column-major) with partitions boxes per axis over the range
// and writes, for l = 0 .. D-1, C, I and K of the first l + 1 coordinates to c[l * stride],
// i[l * stride] and k[l * stride]. Every finite value lands in a box, the largest in the
// last one, whatever the offset and the size of the range; a NaN or an infinity is
// out_of_range.
Status count_boxes(const double* X, long N, long D, int partitions, ValueRange range, double* c,
                   double* i, double* k, long stride);

}  // namespace salvek

#include "box_counting.h"

#include "ternary_search_tree.h"

#include <cmath>

namespace salvek {

ValueRange value_range(const double* values, std::size_t count) {
  ValueRange r{values[0], values[0]};
  for (std::size_t j = 0; j < count; ++j) {
    const double v = values[j];
    if (std::isnan(v)) return {v, v};
    if (v < r.min) r.min = v;
    if (v > r.max) r.max = v;
  }
  return r;
}

namespace {

// The power of two that the values are scaled by before they are boxed: 1, unless the
// range of the values overflows (values near both ends of the doubles) or is so small
// that the scale spreading it over the boxes does (a few subnormal units). A range with
// an infinity keeps 1: its values have no boxes.
double value_factor(ValueRange range, int partitions) {
  if (!std::isfinite(range.min) || !std::isfinite(range.max)) return 1.0;
  const double spread = range.max - range.min;
  if (!std::isfinite(spread)) return 0.5;
  // The values then lie within 2^-953 of each other and of 0, far from overflowing.
  if (!std::isfinite((partitions - 1e-6) / spread)) return 0x1p600;
  return 1.0;
}

}  // namespace

Status count_boxes(const double* X, long N, long D, int partitions, ValueRange range, double* c,
                   double* i, double* k, long stride) {
  // The largest value maps just below the partition count. The box number is taken from
  // two products, r * x - r * min, not from r * (x - min): values on a box edge land in the
  // box they always did. Where the range, or r, would leave the doubles, every value is
  // scaled by a power of two first, which moves none of them against the others.
  const double factor = value_factor(range, partitions);
  const double r = (partitions - 1e-6) / (range.max * factor - range.min * factor);
  const double offset = r * (range.min * factor);

  ternary_search_tree<int, dim_estimator> tree(D);
  int key[max_dimension];
  for (long point = 0; point < N; ++point) {
    for (long l = 0; l < D; ++l) {
      const double value = X[point + l * N];
      double box = std::floor(r * (value * factor) - offset);
      // Checked before the conversion: a NaN or an infinity has no box, nor an int value.
      if (!std::isfinite(value) || !(box >= 0)) return Status::out_of_range;
      // The rounding of the two products may carry the largest values to the partition
      // count, or, with a range of a few units in the last place of the values, leave the
      // largest one short of the last box: it is the last box all the same.
      if (value == range.max || box >= partitions) box = partitions - 1;
      key[l] = static_cast<int>(box);
    }
    if (tree.insert(key) != 0) return Status::out_of_memory;
  }

  dim_estimator e(D, N);
  tree.traverse(e);
  if (e.total != N * D) return Status::incomplete_tree;
  for (long l = 0; l < D; ++l) {
    c[l * stride] = -std::log(static_cast<double>(e.boxes[l])) / log2_divisor;
    i[l * stride] = e.info[l];
    k[l * stride] = std::log(e.corr[l]) / log2_divisor;
  }
  return Status::ok;
}

}  // namespace salvek

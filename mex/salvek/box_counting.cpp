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

Status count_boxes(const double* X, long N, long D, int partitions, ValueRange range, double* c,
                   double* i, double* k, long stride) {
  // The largest value maps just below the partition count. The box number is taken from
  // two products, r * x - r * min, not from r * (x - min): values on a box edge land in the
  // box they always did.
  const double r = (partitions - 1e-6) / (range.max - range.min);
  const double offset = r * range.min;

  ternary_search_tree<int, dim_estimator> tree(D);
  int key[max_dimension];
  for (long point = 0; point < N; ++point) {
    for (long l = 0; l < D; ++l) {
      const double box = std::floor(r * X[point + l * N] - offset);
      // Checked before the conversion: a NaN or an out-of-range box has no int value.
      if (!(box >= 0 && box < partitions)) return Status::out_of_range;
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

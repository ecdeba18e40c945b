// Auto mutual information, in bits, of a series of rank values in [0, 1) and its copy
// shifted by each time lag, on a regular partition of [0, 1) into a number of bins.
#pragma once

#include "log2_scale.h"

#include <cmath>

namespace zaviro {

using mexframe::log2_divisor;

// Fed by the walk over the level-1 nodes of the pair tree: one distinct pair of bins
// (first, second) occupied by count of the pairs.
struct mutinfo_estimator {
  void visit(long count, int second, int first) {
    const double q = static_cast<double>(count) / static_cast<double>(pairs);
    total += q * (std::log(q / (marginals[second] * marginals[first])) / log2_divisor);
  }

  double total = 0.0;
  const double* marginals = nullptr;  // bin probabilities over the whole series
  long pairs = 0;                     // pairs per lag
};

enum class Status { ok, out_of_range, out_of_memory };

// Writes the mutual information for the lags 0 .. maxlag (0 <= maxlag < n) to
// column[0 .. maxlag]. Every lag uses the same n - maxlag pairs (x_t, x_t+L) from t = 0,
// and the marginals come from all n samples.
Status auto_mutual_information(const double* x, long n, int maxlag, int bins, double* column);

}  // namespace zaviro

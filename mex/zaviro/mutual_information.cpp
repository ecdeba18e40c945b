#include "mutual_information.h"

#include "ternary_search_tree.h"

#include <vector>

namespace zaviro {

Status auto_mutual_information(const double* x, long n, int maxlag, int bins, double* column) {
  std::vector<int> bin(n);
  std::vector<double> marginals(bins, 0.0);
  for (long t = 0; t < n; ++t) {
    const double b = std::floor(bins * x[t]);
    // Checked before the conversion: a NaN or an out-of-range bin has no int value.
    if (!(b >= 0 && b < bins)) return Status::out_of_range;
    bin[t] = static_cast<int>(b);
    marginals[bin[t]] += 1.0;
  }
  for (double& p : marginals) p /= static_cast<double>(n);

  const long pairs = n - maxlag;
  for (int lag = 0; lag <= maxlag; ++lag) {
    mt_ternary_tree tree;
    for (long t = 0; t < pairs; ++t) {
      const int key[2] = {bin[t], bin[t + lag]};
      // A partial tree would give a wrong value, not just a less precise one.
      if (tree.insert2(key) != 0) return Status::out_of_memory;
    }
    mutinfo_estimator e;
    e.marginals = marginals.data();
    e.pairs = pairs;
    tree.traverse2(e);
    column[lag] = e.total;
  }
  return Status::ok;
}

}  // namespace zaviro

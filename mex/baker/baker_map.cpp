#include "baker_map.h"

namespace baker {

void baker_series(const double* p, std::int64_t N, double* out) {
  const double eta = p[0], l1 = p[1], l2 = p[2];
  double x = p[3], y = p[4];
  double* ys = out + N;  // the second column
  for (std::int64_t n = 0; n < N; ++n) {
    if (eta > y) {
      x = l1 * x;
      y = y / eta;
    } else {  // y = eta belongs to the upper part
      x = l2 * x + 0.5;
      y = (y - eta) / (1 - eta);
    }
    out[n] = x;
    ys[n] = y;
  }
}

}  // namespace baker

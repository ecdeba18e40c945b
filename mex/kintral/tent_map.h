// A generalized tent map: the tent |2x - 1| bent by g and scaled by s.
#pragma once

#include <cstdint>

namespace kintral {

// ((2h + a)^e - (2h)^e) / ((2h + 1)^e - (2h)^e): 0 at a = 0, 1 at a = 1, the identity
// for e = 1.
double g(double a, double h, double e);

// x_1 .. x_N of x -> s (1 - g(|2x - 1|, h, e)) from x0, with p = (h, e, s, x0); the start
// point itself is not part of the series.
void tent_series(const double* p, std::int64_t N, double* x);

}  // namespace kintral

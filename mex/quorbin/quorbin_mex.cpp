// [D, M, F] = quorbin(dists, gammas, kmin_low, kmin_high, kmax): generalized dimension
// estimates D (gammas x lower neighbour orders) from the n x K nearest-neighbour distances,
// with the generalized means M and the fitted templates F (K x gammas) when asked for.

#include "generalized_dimension.h"
#include "module_frame.h"

#include "mex.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

const char* const usage = "quorbin : distances, gammas, kmin_low, kmin_high and kmax must be given";

struct Orders {
  int kmin_low = 0;
  int kmin_high = 0;
  int kmax = 0;
};

// The first failed check of the arguments, or nullptr when they are fine.
const char* check_arguments(int nrhs, const mxArray* prhs[], Orders& o) {
  using namespace mexframe;
  if (nrhs < 5) return usage;
  if (!is_real_double(prhs[0]) || !is_real_double(prhs[1])) return usage;
  for (int k = 2; k < 5; ++k)
    if (!is_real_scalar(prhs[k])) return usage;
  const auto low = truncate_to_int(mxGetPr(prhs[2])[0]);
  const auto high = truncate_to_int(mxGetPr(prhs[3])[0]);
  const auto kmax = truncate_to_int(mxGetPr(prhs[4])[0]);
  if (!low || *low < 1) return "kmin must be positive";
  if (!high || !kmax || *high >= *kmax) return "kmax must be greater kmin_upper";
  if (*high < *low) return "kmin_upper must be greater or equal to kmin_lower";
  if (cols(prhs[0]) < *kmax) return "kmax may not exceed length of v";
  // The search for a dimension starts at -gamma / kmin: without a finite gamma it has no
  // bracket, and the means no finite value.
  const double* gammas = mxGetPr(prhs[1]);
  for (std::int64_t g = 0; g < element_count(prhs[1]); ++g)
    if (!std::isfinite(gammas[g])) return "quorbin : gammas must be finite";
  o = {*low, *high, *kmax};
  return nullptr;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  Orders o;
  if (const char* failure = check_arguments(nrhs, prhs, o)) {
    mexErrMsgTxt(failure);
    return;
  }
  const double* dists = mxGetPr(prhs[0]);
  const long n = rows(prhs[0]);
  const long K = cols(prhs[0]);
  const double* gammas = mxGetPr(prhs[1]);
  const long G = element_count(prhs[1]);
  const long orders = o.kmin_high - o.kmin_low + 1;

  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(G), static_cast<mwSize>(orders), mxREAL);
  // M and F are needed by the fits whether or not the caller asked for them; those not
  // asked for live in scratch of the same size.
  double* MF[2];
  bool scratch[2] = {false, false};
  for (int j = 0; j < 2; ++j) {
    if (j + 1 < nlhs) {
      plhs[j + 1] = mxCreateDoubleMatrix(static_cast<mwSize>(K), static_cast<mwSize>(G), mxREAL);
      MF[j] = mxGetPr(plhs[j + 1]);
    } else {
      MF[j] = static_cast<double*>(mxMalloc(sizeof(double) * K * G));
      scratch[j] = true;
    }
  }

  double* work =
      static_cast<double*>(mxMalloc(sizeof(double) * static_cast<std::size_t>(quorbin::fit_work_size(o.kmax))));

  quorbin::generalized_means(dists, n, K, gammas, G, MF[0]);
  const quorbin::Status status = quorbin::fit_dimensions(
      MF[0], K, gammas, G, o.kmin_low, o.kmin_high, o.kmax, mxGetPr(plhs[0]), MF[1], work);
  if (status == quorbin::Status::kmin_too_small) {
    mexErrMsgTxt("kmin to small");
    return;
  }
  for (int j = 0; j < 2; ++j)
    if (scratch[j]) mxFree(MF[j]);
  mxFree(work);
}

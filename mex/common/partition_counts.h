// The partition counts (bins per axis) that the box counting and the mutual information
// take: the first nP elements of a vector, nP its length, each truncated toward zero.
#pragma once

#include "module_frame.h"

#include <cstdint>

namespace mexframe {

inline constexpr int max_partitions = 16384;

// The first failed check of the partition counts, or nullptr when they are fine.
inline const char* check_partition_counts(const mxArray* P) {
  const std::int64_t nP = vector_length(P);
  if (nP < 1) return "At least one partition size must be given";
  const double* p = mxGetPr(P);
  for (std::int64_t i = 0; i < nP; ++i) {
    const auto bins = truncate_to_int(p[i]);
    if (!bins || *bins <= 1) return "Number of bins should be at least greater one";
    if (*bins > max_partitions) return "Number of bins too large";
  }
  return nullptr;
}

// Partition count i of counts that passed the check.
inline int partition_count(const mxArray* P, std::int64_t i) {
  return *truncate_to_int(mxGetPr(P)[i]);
}

}  // namespace mexframe

% QUORBIN  Generalized dimension estimate from nearest-neighbour distances
%
%   D = quorbin(dists, gammas, kmin_low, kmin_high, kmax)
%   [D, M, F] = quorbin(dists, gammas, kmin_low, kmin_high, kmax)
%
%   dists      n x K real matrix: row j holds the distances of reference point j to its
%              1st .. K-th nearest neighbour.
%   gammas     the exponents gamma (all elements, in storage order), finite.
%   kmin_low, kmin_high   the range of lower neighbour orders kmin (integers).
%   kmax       the upper neighbour order of every fit; kmin_high < kmax <= K.
%
%   D   G x (kmin_high - kmin_low + 1): D(g, kmin - kmin_low + 1) is the dimension in
%       [max(0.05, -gamma/kmin), 128] whose template of the generalized means, best
%       scaled, fits rows kmin .. kmax of M(:, g) best: the global minimum of the
%       misfit, which weighs deviations against the largest of those means, so that the
%       unit of the distances does not change D.
%   M   K x G generalized means: (mean of dists(:, k).^gamma)^(1/gamma), for gamma = 0
%       the geometric mean; computed in logarithms, so that they keep their digits for
%       any finite gamma.
%   F   K x G fitted templates of the last evaluations; zero outside kmin_low .. kmax.
%
%   A fit whose means M(kmin:kmax, g) are not all finite (a NaN or negative distance,
%   no reference points, a distance of 0 at gamma <= 0) or all 0 gives NaN in D and in
%   those rows of F, never a dimension.
%
%   Errors: "quorbin : distances, gammas, kmin_low, kmin_high and kmax must be given";
%   "kmin must be positive"; "kmax must be greater kmin_upper"; "kmin_upper must be
%   greater or equal to kmin_lower"; "kmax may not exceed length of v"; "quorbin :
%   gammas must be finite"; "kmin to small" when -gamma/kmin reaches 128.

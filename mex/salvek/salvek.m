% SALVEK  Box counting: occupied boxes, information and correlation sums of a point set
%
%   C = salvek(X, P)
%   [C, I, K] = salvek(X, P)
%
%   Covers the points with a regular grid of P(i) boxes per axis between the smallest
%   and the largest value of X (over all coordinates), for every partition count P(i)
%   and for the first 1, 2, ..., D coordinates at once. Every value lands in a box, the
%   largest in the last one, whatever the offset and the size of the range. p is the
%   fraction of the points in a box; logarithms are to base 2.
%
%   Inputs:
%     X  N x D real matrix: N points (rows) of dimension D, 1 <= D <= 512, finite
%     P  a vector of partition counts (boxes per axis), each cut toward zero, from 2
%        to 16384
%
%   Outputs, each numel(P) x D; row i belongs to P(i), column l to the first l coordinates:
%     C  -log2(number of occupied boxes)
%     I  sum over the occupied boxes of p * log2(p)
%     K  log2(sum over the occupied boxes of p^2)
%
%   When all values of X are equal, the note "Data values are indentical, nothing to
%   compute" is printed and C, I and K are zero.
%
%   Errors:
%     "Salvek : Data set of points (row vectors) and number of partitions (per axis)
%      must be given"  (fewer than two inputs, or inputs that are not real double arrays)
%     "Data set must consist of at least two points (row vectors)"  (X has no row)
%     "Data points must be at least of dimension one"  (X has no column)
%     "Maximal dimension exceeded"  (more than 512 columns)
%     "At least one partition size must be given"
%     "Number of bins should be at least greater one", "Number of bins too large"
%     "Data values seem not to be in range [0,1]"  (a NaN or an infinity in X)
%     "Ran out of memory"

% ZAVIRO  Auto mutual information of a series of rank values, in bits
%
%   I = zaviro(x, maxlag, P)
%
%   For every time lag L = 0 .. maxlag and every bin count P(i), the mutual information
%   between x and x shifted by L on a partition of [0, 1) into P(i) equal bins. Every lag
%   uses the same numel(x) - maxlag pairs (x(t), x(t + L)), t from the first sample, and
%   the bin probabilities of all of x. Prints "Number of partitions per axis   : P(i)"
%   for every bin count.
%
%   Inputs:
%     x       the series: a vector of rank values in [0, 1) (not rescaled)
%     maxlag  the largest time lag, a scalar cut toward zero, 0 <= maxlag < numel(x)
%     P       a vector of bin counts, each cut toward zero, from 2 to 16384
%
%   Output:
%     I  (maxlag + 1) x numel(P); I(L + 1, i) for the lag L and the bin count P(i).
%
%   The lag 0, I(1, i): with maxlag = 0, the entropy -sum(p .* log2(p)) of the
%   histogram p of x. With maxlag > 0 its pairs are the first numel(x) - maxlag samples
%   only, with the histogram q, and it is sum(q .* log2(q ./ p.^2)): the entropy of q
%   plus twice the Kullback-Leibler divergence of q from p. That is at least the
%   entropy of q and may exceed log2(P(i)): x = [0 0.5 0 0.5], maxlag = 1, P = 2 gives
%   I(1) = 8/3 - log2(3), about 1.0817 bits. The other lags, too, weigh their pairs
%   against p, not against the histogram of the pairs.
%
%   Errors:
%     "zaviro : Scalar time series, maximal timelag and number of partitions per axis
%      must be given"  (fewer than three inputs, or inputs that are not real double arrays)
%     "Length of time series much to short for given timelag"  (maxlag >= numel(x), or NaN)
%     "Maximal timelag may not be negative"
%     "At least one partition size must be given"
%     "Number of bins should be at least greater one", "Number of bins too large"
%     "zaviro : result too large: maxlag = ... and ... partition counts ask for R x C
%      doubles (B bytes)"  (I would take more than 2^63 - 1 bytes)
%     "Data values must be rang values in the range [0 1)"  (a value below 0, from 1 on,
%      or NaN)

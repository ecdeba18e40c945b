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
%        I(1, i) is the entropy of the histogram of x.
%
%   Errors:
%     "zaviro : Scalar time series, maximal timelag and number of partitions per axis
%      must be given"  (fewer than three inputs, or inputs that are not real double arrays)
%     "Length of time series much to short for given timelag"  (maxlag >= numel(x), or NaN)
%     "Maximal timelag may not be negative"
%     "At least one partition size must be given"
%     "Number of bins should be at least greater one", "Number of bins too large"
%     "Data values must be rang values in the range [0 1)"  (a value below 0, from 1 on,
%      or NaN)

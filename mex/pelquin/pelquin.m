% PELQUIN  Centred moving average of every column, by length or with a window vector
%
%   Y = pelquin(X, n)
%   Y = pelquin(X, w)
%
%   X   M x C real matrix; every column is filtered on its own (a row vector is C
%       columns of one sample each).
%   n   window length, a scalar from 2 to 2^53, truncated toward zero.
%   w   window vector of n > 1 finite weights whose sum is not zero; w(1) weighs the
%       earliest sample of the window. Of a matrix, only the first max(rows, columns)
%       elements in storage order are read. Subnormal or huge weights average as the
%       same weights scaled to 1 (they are used divided by a power of two).
%
%   The window reaches h = floor((n - 1) / 2) samples back, so an even n reaches one
%   sample further ahead than back; samples beyond the ends of a column count as 0.
%   Y(k) is the sum of the window's samples divided by n (also near the ends), or the
%   weighted sum divided by sum(w). Y has the size of X. A window of more than 16
%   samples slides its sum along the column, so the cost does not grow with n; the
%   averages agree with adding each window afresh to well within 1e-12 relative (where
%   the samples of a window cancel, the sliding sum is the closer to the exact one). An
%   infinite sample makes the windows that hold it infinite, a NaN (or infinities of
%   both signs) NaN; the windows after them are plain averages again.
%
%   Errors: "moving average filter : input data and length (or window vector) must be
%   given" without two real double inputs or with an empty second one;
%   "Weights and their sum must be finite"; "Mean of weight vector is zero";
%   "Average length too short" (also for NaN); "Average length must not exceed 2^53"
%   (also for Inf).

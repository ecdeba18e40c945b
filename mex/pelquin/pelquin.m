% PELQUIN  Centred moving average of every column, by length or with a window vector
%
%   Y = pelquin(X, n)
%   Y = pelquin(X, w)
%
%   X   M x C real matrix; every column is filtered on its own (a row vector is C
%       columns of one sample each).
%   n   window length, a scalar of at least 2, truncated toward zero.
%   w   window vector of n > 1 weights whose sum is not zero; w(1) weighs the earliest
%       sample of the window.
%
%   The window reaches h = floor((n - 1) / 2) samples back, so an even n reaches one
%   sample further ahead than back; samples beyond the ends of a column count as 0.
%   Y(k) is the sum of the window's samples divided by n (also near the ends), or the
%   weighted sum divided by sum(w). Y has the size of X.
%
%   Errors: "moving average filter : input data and length (or window vector) must be
%   given" without two real double inputs or with an empty second one;
%   "Mean of weight vector is zero"; "Average length too short".

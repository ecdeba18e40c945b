% BAKER  Series of a generalized baker map.
%
%   X = baker(N, p)
%
%   Each step: if y < eta, x = l1 * x and y = y / eta; otherwise (y = eta included)
%   x = l2 * x + 0.5 and y = (y - eta) / (1 - eta).
%
%   Inputs:
%     N  number of samples (the first element, cut toward zero), from 1 to 2^53
%     p  parameter vector (eta, l1, l2, x0, y0): its first five elements, any shape,
%        finite
%
%   Output:
%     X  N x 2: row n is (x_n, y_n), for n = 1 .. N (the start point is not part of it)
%
%   Errors:
%     "baker : number of samples to compute and parameter vector must be given"
%       (fewer than two inputs, or inputs that are not real double arrays)
%     "requested number of samples must be positive"  (N below 1 after the cut, or NaN)
%     "requested number of samples must not exceed 2^53"  (also for Inf)
%     "Need parameter vector of length 5 (eta,l1,l2,x0,y0)"
%     "Parameters (eta,l1,l2,x0,y0) must be finite"

% KINTRAL  Series of a generalized tent map.
%
%   x = kintral(N, p)
%
%   Iterates x -> s * (1 - g(|2x - 1|)) from x0, where
%   g(a) = ((2h + a)^e - (2h)^e) / ((2h + 1)^e - (2h)^e); e = 1 gives the plain tent map.
%
%   Inputs:
%     N  number of samples (the first element, cut toward zero), from 1 to 2^53
%     p  parameter vector (h, e, s, x0): its first four elements, any shape, finite
%
%   Output:
%     x  N x 1: x_1 .. x_N (the start point x0 is not part of it)
%
%   Errors:
%     "Kintral : number of samples to compute and parameter vector must be given"
%       (fewer than two inputs, or inputs that are not real double arrays)
%     "requested number of samples must be positive"  (N below 1 after the cut, or NaN)
%     "requested number of samples must not exceed 2^53"  (also for Inf)
%     "Need parameter vector of length 4 (h, e, s, x0)"
%     "Parameters (h, e, s, x0) must be finite"

% WOPSEL  Series of the Henon map x_n = a x_{n-1}^2 + 1 + b x_{n-2}.
%
%   X = wopsel(N, p)
%
%   Inputs:
%     N  number of samples (the first element, cut toward zero), from 1 to 2^53
%     p  parameter vector (a, b, x0, y0): its first four elements, any shape, finite;
%        x0 is the start value and y0 the value before it
%
%   Output:
%     X  N x 2: row n is (x_n, x_{n-1}), for n = 1 .. N
%
%   A value beyond 1000000 in magnitude, of either sign, becomes +1000000, and each such
%   step gives the warning "Values exceed threshold of 1000000, limiting values".
%
%   Errors:
%     "Wopsel : number of samples to compute and parameter vector must be given"
%       (fewer than two inputs, or inputs that are not real double arrays)
%     "requested number of samples must be positive"  (N below 1 after the cut, or NaN)
%     "requested number of samples must not exceed 2^53"  (also for Inf)
%     "Need parameter vector of length 4 (a,b,x0,y0)"
%     "Parameters (a,b,x0,y0) must be finite"

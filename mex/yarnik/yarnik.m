% YARNIK  Exponent vectors of all monomials in D variables up to a total degree.
%
%   E = yarnik(D, maxgrad)
%
%   Inputs:
%     D        number of variables (the first element, cut toward zero), 1 to 2^53
%     maxgrad  highest total degree (the first element, cut toward zero), 0 to 2^53
%
%   Output:
%     E  D x nchoosek(D + maxgrad, D): every vector of D non-negative integers whose sum
%        is at most maxgrad, one per column, in lexicographic order with the last element
%        changing fastest; yarnik(2, 2) is [0 0 0 1 1 2; 0 1 2 0 1 0]
%
%   Errors:
%     "yarnik : Input arguments D and maxgrad must be given"
%       (fewer than two inputs, or inputs that are not real double scalars)
%     "Wrong parameters given"  (D below 1, maxgrad negative, or either NaN)
%     "yarnik : D and maxgrad must not exceed 2^53"  (also for Inf)
%     "yarnik : Result too large: D = ... and maxgrad = ... ask for D x C doubles
%       (B bytes)"  (the result would take more than 2^63 - 1 bytes; checked before
%       anything is computed)

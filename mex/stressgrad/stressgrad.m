% STRESSGRAD  Squared-distance stress of a point configuration, and its gradient sums.
%
%   G = stressgrad(X, I, J, Dt)
%   [G, E] = stressgrad(X, I, J, Dt)
%
%   For each pair k the residual is r_k = |X(:, I(k)) - X(:, J(k))|^2 - Dt(k).
%
%   Inputs:
%     X   d x N: the points, one per column
%     I   point numbers 1 .. N of the first point of each pair (cut toward zero)
%     J   point numbers 1 .. N of the second point of each pair (cut toward zero)
%     Dt  target squared distances; their count K is the number of pairs, and only the
%         first K elements of I and J are read
%
%   Outputs:
%     G  d x N: column i is the sum of r_k * (X(:, i) - X(:, J(k))) over the pairs with
%        I(k) = i; zero for a point that is no first point. With every pair listed both
%        ways, 8 * G is the gradient of E.
%     E  the stress, the sum of r_k^2
%
%   Errors:
%     "Four input arguments required."
%     "Too many output arguments."
%     "Input array must be of type double."  (X, I, J or Dt not a real, full double array)
%     "I and J must have as many elements as Dt"
%     "point numbers out of range"

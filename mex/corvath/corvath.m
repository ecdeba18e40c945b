% CORVATH  Adaptive level control of every column through a cascade of stages
%
%   Y = corvath(X, tau, L, q)
%
%   X     M x C real matrix; every column is processed on its own.
%   tau   time constants, one stage each, all greater than 0 and finite; of a matrix,
%         only the first max(rows, columns) elements in storage order are read.
%   L     upper dynamic limit, at least 1 and finite.
%   q     quietness threshold, greater than 0 and finite.
%
%   Each stage divides the signal by its own level (starting at 1 in every column),
%   passes values within the level unchanged, bends larger ones smoothly towards
%   +-L (sign(r) * (1 + (L - 1) * tanh((|r| - 1) / (L - 1)))), and lets its level follow
%   the magnitude of its output with time constant tau, never below q. Y is the output
%   of the last stage, of the size of X; |Y| <= L. The tanh is computed as
%   2 / (1 + exp(-2x)) - 1, so bent outputs drift from the formula with an exact tanh
%   by up to about (L - 1) * 1e-16: 1e-4 at L = 1e12. A NaN sample makes the levels
%   NaN: every later output of its column is NaN.
%
%   Errors: "adaptive level  : input samples, vector of time constants, upper dynamic
%   limit and quietness threshold must be given"; "Vector of time constants must be
%   given"; "Time constants must be positive", "Time constants must be finite";
%   "Dynamic limit must be greater 1", "Dynamic limit must be finite"; "Threshold must
%   be positive", "Threshold must be finite".

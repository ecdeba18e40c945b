% BEXOLT  Uniform random numbers in [0, 1] from a Mersenne Twister (MT19937)
%
%   R = bexolt(N)
%
%   N   how many numbers, a real scalar, truncated toward zero, from 0 to 2^53; 0 gives
%       a 0 x 1 column.
%   R   N x 1 column of numbers in [0, 1] (1 itself is possible).
%
%   Every call runs a fresh generator from a seed that the call before left: it draws
%   its N numbers and then one more word, which becomes the next call's seed. The
%   first call after loading (and after `clear bexolt`) always returns the same numbers.
%   So the seeds soon run into a cycle: with one number per call, the 43123rd call
%   after loading starts from the seed of the 33346th, and from there the numbers repeat
%   every 9777 calls. For a long stream, ask for many numbers in one call.
%
%   Errors: "Mersenne Twister Random Number Generator : Number of random numbers [0,1)
%   must be given" when N is missing, negative, NaN or no real double scalar;
%   "... : Number of random numbers must not exceed 2^53" (also for Inf). The seed then
%   stays as it was.

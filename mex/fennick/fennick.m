% FENNICK  Delay embedding of a multichannel series with a dimension, delay and shift per channel
%
%   [E, w] = fennick(X, dims)
%   [E, w] = fennick(X, dims, delays)
%   [E, w] = fennick(X, dims, delays, shifts)
%
%   X       N x C real matrix: N samples (rows) of C channels (columns).
%   dims    1 x C embedding dimension m of each channel, from 1 to 2^53.
%   delays  1 x C delay tau of each channel, from 0 to 2^53; default all 1.
%   shifts  1 x (C - 1) shift s of each channel after the first; default all 0.
%           Ignored for a single channel.
%   Dimensions, delays and shifts are truncated toward zero; every window
%   (m - 1) * tau + 1 must be at most 2^53, so that w is exact.
%
%   w is the longest window, the largest (m - 1) * tau + 1 over the channels. Row r of E
%   (r = 1 ... N - w) is the delay vector at time t = w - 1 + r (samples counted from 1);
%   the last sample is never part of a row, and N <= w gives no rows. The columns come
%   channel by channel, and within a channel for k = 0 ... m - 1 the column holds the
%   sample t + s - k * tau, so the first column of a channel is its current value.
%   A shift must keep every read inside the channel: s <= 1 and s >= (m - 1) * tau - (w - 1).
%
%   Errors: "wrong number of input arguments"; "corrupt input arg 4", "corrupt input arg 3",
%   "corrupt input arg 1 or 2" (in this order) for an input that is not a real, full double
%   matrix; "wrong matrix dimensions" when X has no channel or dims, delays or shifts do not
%   have the sizes above; "dims must be at least 1 and delays not negative" (also for
%   NaN); "dims, delays and their windows must not exceed 2^53" (also for Inf);
%   "shifts out of range"; "result too large: N samples of X, window w = ... and the sum
%   of dims ask for R x C doubles (B bytes)" when E would take more than 2^63 - 1 bytes,
%   checked before anything is created; "embed(): error while allocating memory" from a
%   host that returns no matrix.

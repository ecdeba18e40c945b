% TIRVEL  Sorted random choice of distinct integers from a range
%
%   R = tirvel(start, end, Nref)
%
%   start, end   the range start .. end, real scalars truncated toward zero, within
%                -2^53 .. 2^53, where every integer is a double of its own.
%   Nref         how many to choose, truncated toward zero, up to 2^53; -1, or a number
%                not below the range's length, gives the whole range.
%   R            Nref x 1 column of distinct integers of the range, ascending.
%
%   The choice is a partial shuffle of the whole list start .. end, driven by one
%   Mersenne Twister generator that lives until the module is cleared: successive calls
%   continue its sequence, and the first call after `clear tirvel` always chooses the
%   same. Calls that return the whole range, or fail, draw nothing.
%
%   Errors: "tirvel : start,end,Nref must be given"; "tirvel : start and end must lie
%   within -2^53 .. 2^53"; "start or end are not valid" when end < start or NaN;
%   "Number of reference indices must not exceed 2^53"; "Number of reference indices
%   must be positive" for Nref < -1 or NaN; "tirvel : Ran out of memory" when the list of
%   the range cannot be held.

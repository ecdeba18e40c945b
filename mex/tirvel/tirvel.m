% TIRVEL  Sorted random choice of distinct integers from a range
%
%   R = tirvel(start, end, Nref)
%
%   start, end   the range start .. end, real scalars truncated toward zero.
%   Nref         how many to choose, truncated toward zero; -1, or a number not below
%                the range's length, gives the whole range.
%   R            Nref x 1 column of distinct integers of the range, ascending.
%
%   The choice is a partial shuffle of the whole list start .. end, driven by one
%   Mersenne Twister generator that lives until the module is cleared: successive calls
%   continue its sequence, and the first call after `clear tirvel` always chooses the
%   same. Calls that return the whole range, or fail, draw nothing.
%
%   Errors: "tirvel : start,end,Nref must be given"; "start or end are not valid" when
%   end < start; "Number of reference indices must be positive" for Nref < -1;
%   "tirvel : Ran out of memory" when the list of the range cannot be held.

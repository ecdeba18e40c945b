% MONDREL  Cubic spline interpolation
%
%   YY = mondrel(X, Y, XX)
%
%   X    abscissae of the n >= 2 data points, strictly ascending (all elements).
%   Y    ordinates; at least n elements, the first n are used.
%   XX   query points (all elements, in storage order).
%   YY   1 x numel(XX) row of the spline's values.
%
%   At each end the spline's third derivative matches that of the cubic through the
%   four end points, so a line (2 points), a parabola (3) and any cubic (4 or more) are
%   reproduced exactly, also beyond the data, where the end pieces go on, on any grid
%   whose differences stay in the doubles (spacings from 5e-324 to near 1e300).
%
%   The data are not checked for NaN or infinities: a query at +-Inf gives NaN or an
%   infinity, and data whose differences overflow (values near +-1e308 of both signs)
%   can give NaN.
%
%   Errors: "Cubic spline : YY = MYSPLINE(X,Y,XX)"; "There should be at least two data
%   points."; "Abscissa and ordinate vector should be of the same length." when Y is
%   shorter than X; "Data point must be given with ascending x values".

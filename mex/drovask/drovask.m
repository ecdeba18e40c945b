% DROVASK  Akima spline interpolation
%
%   YY = drovask(X, Y, XX)
%
%   X    abscissae of the n >= 3 data points, strictly ascending (all elements).
%   Y    ordinates; at least n elements, the first n are used.
%   XX   query points (all elements, in storage order).
%   YY   numel(XX) x 1 column of the interpolant's values.
%
%   The slope at each point weighs the neighbouring secant slopes by how much the
%   slopes on the far side change, so a step in the data does not swing the curve.
%   Lines are reproduced exactly on any grid whose differences stay in the doubles
%   (spacings from 5e-324 to near 1e300), quadratics on evenly spaced ones, also
%   beyond the data, where the end pieces go on.
%
%   The data are not checked for NaN or infinities: a query at +-Inf gives NaN or an
%   infinity, and data whose differences overflow (values near +-1e308 of both signs)
%   can give NaN.
%
%   Errors: "Akima interpolation : YY = AKIMA(X,Y,XX)"; "There should be at least two
%   data points."; "Abscissa and ordinate vector should be of the same length." when Y
%   is shorter than X; "Need more input data points" for two points; "Data point must be
%   given with ascending x values".

function test_drovask()
  usage = 'Akima interpolation : YY = AKIMA(X,Y,XX)';
  ascending = 'Data point must be given with ascending x values';
  checks = {
    {}, usage;
    {[0 1 2], [0 1 2]}, usage;
    {complex([0 1 2], 1), [0 1 2], 0.5}, usage;
    {[0 1 2], '012', 0.5}, usage;
    {[0 1 2], [0 1 2], single(0.5)}, usage;
    {1, 1, 0.5}, 'There should be at least two data points.';
    {[0 1 2], [0 1], 0.5}, 'Abscissa and ordinate vector should be of the same length.';
    {[0 1], [0 1], 0.5}, 'Need more input data points';
    {[1 1], [0 1], 0.5}, 'Need more input data points';
    {[0 1 1 2], [0 1 2 3], 0.5}, ascending;
    {[0 NaN 2], [0 1 2], 0.5}, ascending;
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('drovask check %d', k), 'drovask', @() drovask(args{:}), checks{k, 2});
  end

  % A quadratic on an even grid and a line on an uneven one, reproduced inside and
  % beyond the points; the queries are a matrix read in storage order, the result a
  % column; Y's extra elements are not read.
  q = @(t) 2 * t.^2 + t - 4;
  x = -1.5:0.5:1.5;
  xx = [-4 0.25; 1.5 3; -1.2 0.7];
  expect_near('drovask quadratic', drovask(x, [q(x) 1e300], xx), q(xx(:)), 1e-10 * 30);
  line = @(t) 3 * t - 1;
  x = [-3 -2.9 -1 0.1 1.7 9];
  expect_near('drovask line', drovask(x, line(x), [-5 0 5 12]), line([-5; 0; 5; 12]), 1e-10);

  % A step: the flat sides stay flat, the rise is 3s^2 - 2s^3.
  expect_near('drovask step', drovask(0:5, [0 0 0 1 1 1], [-1 1.5 2.25 2.5 4.5 6]), ...
              [0; 0; 0.15625; 0.5; 1; 1], 1e-15);

  % A line on grids whose spacing squared leaves the doubles: still the line.
  for h = [1e155 1e-150 1e-170]
    expect_near(sprintf('drovask line at spacing %g', h), drovask(h * (0:4), 3 * (0:4) + 1, h * [0.5 2.5 5 -1]), ...
                [2.5; 8.5; 16; -2], 1e-12);
  end
  expect_near('drovask line at spacing 5e-324', drovask(5e-324 * (0:4), 3 * (0:4) + 1, 5e-324 * [1 3 5 -1]), ...
              [4; 10; 16; -2], 0);

  expect_help('drovask', 'DROVASK  Akima spline interpolation');
end

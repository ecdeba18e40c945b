function test_mondrel()
  usage = 'Cubic spline : YY = MYSPLINE(X,Y,XX)';
  ascending = 'Data point must be given with ascending x values';
  checks = {
    {}, usage;
    {[0 1], [0 1]}, usage;
    {complex([0 1], 1), [0 1], 0.5}, usage;
    {[0 1], int32([0 1]), 0.5}, usage;
    {[0 1], [0 1], sparse(0.5)}, usage;
    {1, 1, 0.5}, 'There should be at least two data points.';
    {[], [], 0.5}, 'There should be at least two data points.';
    {[0 1 2], [0 1], 0.5}, 'Abscissa and ordinate vector should be of the same length.';
    {[0 1 1 2], [0 1 2 3], 0.5}, ascending;
    {[1 1], [0 1], 0.5}, ascending;
    {[0 NaN 2], [0 1 2], 0.5}, ascending;
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('mondrel check %d', k), 'mondrel', @() mondrel(args{:}), checks{k, 2});
  end

  % A cubic through uneven points, reproduced inside and beyond them; the queries are a
  % matrix read in storage order, the result a row; Y's extra elements are not read.
  p = @(t) t.^3 - 2 * t.^2 + 3 * t - 1;
  x = [-1 -0.2 0.5 2 2.5];
  xx = [-1 2.5; 5 0.1; 1 -3];
  yy = mondrel(x, [p(x) 1e300 NaN], xx);
  expect_near('mondrel cubic', yy, p(xx(:))', 1e-10 * 200);
  expect_near('mondrel cubic, known values', mondrel(x, p(x), [2.5 -1 5]), [9.625 -7 89], 1e-10 * 100);
  expect_near('mondrel line', mondrel([1 3], [1 5], [-1 2 7]), [-3 3 13], 1e-12);
  expect_near('mondrel parabola', mondrel([-1 0.5 2], [4 1.75 4], [-2 1 3]), [8 2 8], 1e-12);

  % A line on grids whose spacing squared leaves the doubles: still the line.
  for h = [1e155 1e-150 1e-170]
    expect_near(sprintf('mondrel line at spacing %g', h), mondrel(h * (0:4), 3 * (0:4) + 1, h * [0.5 2.5 5 -1]), ...
                [2.5 8.5 16 -2], 1e-12);
  end
  expect_near('mondrel line at spacing 5e-324', mondrel(5e-324 * (0:4), 3 * (0:4) + 1, 5e-324 * [1 3 5 -1]), ...
              [4 10 16 -2], 0);

  expect_help('mondrel', 'MONDREL  Cubic spline interpolation');
end

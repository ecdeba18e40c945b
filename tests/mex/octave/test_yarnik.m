function test_yarnik()
  usage = 'yarnik : Input arguments D and maxgrad must be given';
  too_large = 'yarnik : Result too large';
  expect_help('yarnik', 'YARNIK  Exponent vectors of all monomials');
  checks = {
    {}, usage;
    {2}, usage;
    {[], 2}, usage;
    {int32(2), 2}, usage;
    {2, complex(2, 1)}, usage;
    {0, 2}, 'Wrong parameters given';
    {2, -1}, 'Wrong parameters given';
    {NaN, 2}, 'Wrong parameters given';
    {Inf, 0}, 'yarnik : D and maxgrad must not exceed 2^53';
    {1, 2^53 + 2}, 'yarnik : D and maxgrad must not exceed 2^53';
    {40, 40}, too_large;
    {33, 33}, too_large;
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('yarnik check %d', k), 'yarnik', @() yarnik(args{:}), checks{k, 2});
  end

  expect_near('yarnik (2, 2)', yarnik(2, 2), [0 0 0 1 1 2; 0 1 2 0 1 0], 0);
  expect_near('yarnik (3, 0)', yarnik(3, 0), [0; 0; 0], 0);
  % Against every vector of 0 .. 3 in four places, in the same order, filtered by its sum.
  [d, c, b, a] = ndgrid(0:3);
  all = [a(:) b(:) c(:) d(:)]';
  expect_near('yarnik (4, 3)', yarnik(4, 3), all(:, sum(all) <= 3), 0);
  expect_near('yarnik (1e6, 0)', yarnik(1e6, 0), zeros(1e6, 1), 0);
end

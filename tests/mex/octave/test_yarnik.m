function test_yarnik()
  usage = 'yarnik : Input arguments D and maxgrad must be given';
  too_large = @(D, maxgrad) sprintf('yarnik : Result too large: D = %d and maxgrad = %d ask for ', D, maxgrad);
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
    {40, 40}, [too_large(40, 40) '40 x 1.075e+23 doubles (3.44e+25 bytes)'];
    {33, 33}, [too_large(33, 33) '33 x 7219428434016265740 doubles (1.906e+21 bytes)'];
    % Bytes beyond 2^64 from a count that fits: they used to wrap around.
    {30, 30}, [too_large(30, 30) '30 x 118264581564861424 doubles (2.838e+19 bytes)'];
    {2^21, 2}, [too_large(2097152, 2) '2097152 x 2199026401281 doubles (3.689e+19 bytes)'];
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

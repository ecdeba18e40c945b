function test_stressgrad()
  type = 'Input array must be of type double.';
  range = 'point numbers out of range';
  expect_help('stressgrad', 'STRESSGRAD  Squared-distance stress');
  X = [0 3; 0 4];
  checks = {
    {X, 1, 2}, 'Four input arguments required.';
    {int32(X), 1, 2, 25}, type;
    {X, complex(1, 1), 2, 25}, type;
    {X, 1, sparse(2), 25}, type;
    {X, 1, 2, single(25)}, type;
    {X, 1, [1 2], [25 25]}, 'I and J must have as many elements as Dt';
    {X, 0, 2, 25}, range;
    {X, 1, 3, 25}, range;
    {X, NaN, 2, 25}, range;
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('stressgrad check %d', k), 'stressgrad', @() stressgrad(args{:}), checks{k, 2});
  end
  try
    [a, b, c] = stressgrad(X, 1, 2, 25);
    mex_check('stressgrad three outputs', false, 'no error');
  catch err
    mex_check('stressgrad three outputs', strcmp(err.message, 'stressgrad: Too many output arguments.'), err.message);
  end

  [G, E] = stressgrad(X, 1, 2, 24);
  expect_near('stressgrad one pair', [G(:); E], [-3; -4; 0; 0; 1], 0);
  % Point 1 heads two runs: both count.
  [G, E] = stressgrad(X, [1 2 1], [2 1 2], [24 24 24]);
  expect_near('stressgrad split runs', [G(:); E], [-6; -8; 3; 4; 3], 0);
  [G, E] = stressgrad(zeros(3, 0), [], [], []);
  expect_near('stressgrad no points', G, zeros(3, 0), 0);
  expect_near('stressgrad no pairs', E, 0, 0);
  G = stressgrad(X, 1, 2, 25);
  expect_near('stressgrad one output', G, zeros(2, 2), 0);
end

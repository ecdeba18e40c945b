function test_corvath()
  usage = 'adaptive level  : input samples, vector of time constants, upper dynamic limit and quietness threshold must be given';
  x = [5; 5];
  checks = {
    {x, 1, 2}, usage;
    {x, 1, [], 0.01}, usage;
    {x, sparse(1), 2, 0.01}, usage;
    {x, [], 2, 0.01}, 'Vector of time constants must be given';
    {x, -1, 2, 0.01}, 'Time constants must be positive';
    {x, [1 0], 2, 0.01}, 'Time constants must be positive';
    {x, 1, 0.5, 0.01}, 'Dynamic limit must be greater 1';
    {x, 1, 2, 0}, 'Threshold must be positive';
    {x, Inf, 4, 0.01}, 'Time constants must be finite';
    {x, 1, Inf, 0.01}, 'Dynamic limit must be finite';
    {x, 1, 2, Inf}, 'Threshold must be finite';
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('corvath check %d', k), 'corvath', @() corvath(args{:}), checks{k, 2});
  end

  % One stage with tau = 1: the level becomes |f| at once.
  y1 = 1 + tanh(4);
  expected = [y1; 1 + tanh(5 / y1 - 1)];
  expect_near('corvath constant', corvath(x, 1, 2, 0.01), expected, 1e-14);
  expect_near('corvath mirror', corvath(-x, 1, 2, 0.01), -expected, 1e-14);
  expect_near('corvath two stages', corvath(5, [1 1], 2, 0.01), 1 + tanh(tanh(4)), 1e-14);
  expect_near('corvath floor', corvath([0.2; 0.2], 2, 2, 0.5), [0.2; 0.2 / 0.75], 1e-15);

  expect_help('corvath', 'CORVATH  Adaptive level control');
end

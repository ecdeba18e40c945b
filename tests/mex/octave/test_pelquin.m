function test_pelquin()
  usage = 'moving average filter : input data and length (or window vector) must be given';
  x = (1:4)';
  checks = {
    {x}, usage;
    {complex(x, 1), 3}, usage;
    {x, int32(3)}, usage;
    {x, []}, usage;
    {x, [1 -1]}, 'Mean of weight vector is zero';
    {x, 1.5}, 'Average length too short';
    {x, NaN}, 'Average length too short';
    {x, Inf}, 'Average length must not exceed 2^53';
    {x, [1 NaN 1]}, 'Weights and their sum must be finite';
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('pelquin check %d', k), 'pelquin', @() pelquin(args{:}), checks{k, 2});
  end

  expect_near('pelquin odd length', pelquin(x, 3), [1; 2; 3; 7/3], 1e-14);
  expect_near('pelquin even length', pelquin(x, 2), [1.5; 2.5; 3.5; 2], 1e-14);
  expect_near('pelquin weights', pelquin(x, [1 2 1]), [1; 2; 3; 2.75], 1e-14);
  expect_near('pelquin columns', pelquin([x 10 * x], 3), [1 10; 2 20; 3 30; 7/3 70/3], 1e-13);
  expect_near('pelquin long window', pelquin(x, 1e9), repmat(10 / 1e9, 4, 1), 0);
  % The sliding sum against each window summed afresh, on a long noisy level.
  y = 1e6 + rand(20000, 1);
  expected = conv(y, ones(2000, 1))(1001:21000) / 2000;
  expect_near('pelquin sliding sum', pelquin(y, 2000), expected, 1e-12 * 1e6);

  % Subnormal and huge weights average as the same weights scaled to 1.
  z = [0.3; 1.7; 2.2; 0.9; 5.1];
  expect_near('pelquin subnormal weights', pelquin(z, [5e-324 5e-324 5e-324]), [2/3; 1.4; 1.6; 8.2/3; 2], 1e-12 * 3);
  expect_near('pelquin huge weights', pelquin(z, [1e308 1e308]), [1; 1.95; 1.55; 3; 2.55], 1e-12 * 3);
  expect_near('pelquin huge weighted sum', pelquin(1e308 * [1; 1; 1], [1 2 1]), 1e308 * [0.75; 1; 0.75], 1e296);

  expect_help('pelquin', 'PELQUIN  Centred moving average');
end

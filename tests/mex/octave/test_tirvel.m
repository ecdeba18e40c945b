function test_tirvel()
  usage = 'tirvel : start,end,Nref must be given';
  invalid = 'start or end are not valid';
  negative = 'Number of reference indices must be positive';
  beyond = 'tirvel : start and end must lie within -2^53 .. 2^53';
  too_many = 'Number of reference indices must not exceed 2^53';
  memory = 'tirvel : Ran out of memory';
  clear tirvel
  checks = {
    {}, usage;
    {1, 10}, usage;
    {[], 10, 3}, usage;
    {1, complex(10, 1), 3}, usage;
    {1, 10, int32(3)}, usage;
    {1, 10, '3'}, usage;
    {2^53, 2^53 + 6, 2}, beyond;
    {1, Inf, 1}, beyond;
    {1e19, -1e19, 1}, beyond;
    {5, 4, 1}, invalid;
    {NaN, 4, 1}, invalid;
    {1, 10, Inf}, too_many;
    {1, 10, -2}, negative;
    {1, 10, NaN}, negative;
    {-2^53, 2^53, 5}, memory;
    {1, 1e15, 5}, memory;
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('tirvel check %d', k), 'tirvel', @() tirvel(args{:}), checks{k, 2});
  end
  % The whole widest range is more than Octave can create: its own error.
  try
    tirvel(-2^53, 2^53, -1);
    mex_check('tirvel column Octave cannot create', false, 'no error');
  catch
    mex_check('tirvel column Octave cannot create', true, '');
  end

  % Worked by hand from the first words of seed 615460891. Failures and whole ranges
  % draw nothing.
  expect_near('tirvel first shuffle', tirvel(1, 10, 3), [5; 6; 7], 0);
  expect_near('tirvel whole range', tirvel(1, 10, -1), (1:10)', 0);
  expect_near('tirvel truncated whole range', tirvel(2.9, 5.9, 4), (2:5)', 0);
  expect_near('tirvel top of the range', tirvel(2^53 - 2, 2^53, 3), 2^53 - [2; 1; 0], 0);
  expect_near('tirvel second shuffle', tirvel(1, 10, 3), [4; 6; 7], 0);
  clear tirvel
  expect_near('tirvel first shuffle after clear', tirvel(1, 10, 3), [5; 6; 7], 0);

  none = tirvel(1, 1, 0);
  mex_check('tirvel none', isequal(size(none), [0 1]), mat2str(size(none)));
  ok = true;
  for k = 1:100
    two = tirvel(2.9, 5.9, 2.9);
    ok = ok && tirvel(1, 2, 1) == 1 && tirvel(1, 3, 1) ~= 3 && numel(two) == 2 && ...
         two(1) < two(2) && two(1) >= 2 && two(2) <= 5;
  end
  mex_check('tirvel single draws', ok, 'a draw out of its range');

  expect_help('tirvel', 'TIRVEL  Sorted random choice of distinct integers from a range');
end

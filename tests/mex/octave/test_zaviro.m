function test_zaviro()
  expect_help('zaviro', 'ZAVIRO  Auto mutual information');
  L2 = 0.69314718055995;
  usage = 'zaviro : Scalar time series, maximal timelag and number of partitions per axis must be given';
  too_short = 'Length of time series much to short for given timelag';
  x = [0 0.5 0 0.5];
  checks = {
    {x, 0}, usage;
    {complex(x, 1), 0, 2}, usage;
    {x, [], 2}, usage;
    {x, int32(0), 2}, usage;
    {x, 0, sparse(2)}, usage;
    {x, 4, 2}, too_short;
    {x, NaN, 2}, too_short;
    {zeros(0, 4), 0, 2}, too_short;
    {x, -1, 2}, 'Maximal timelag may not be negative';
    {x, -Inf, 2}, 'Maximal timelag may not be negative';
    {x, 0, []}, 'At least one partition size must be given';
    {x, 0, [3 1.5]}, 'Number of bins should be at least greater one';
    {x, 0, [2; 16385]}, 'Number of bins too large';
    {[0.2 1 0.7], 0, 2}, 'Data values must be rang values in the range [0 1)';
    {[0.2 NaN 0.7], 0, 2}, 'Data values must be rang values in the range [0 1)';
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('zaviro check %d', k), 'zaviro', @() zaviro(args{:}), checks{k, 2});
  end

  % Worked by hand: the marginals of all four samples, the first three pairs for each lag.
  log2_3 = log(3) / L2;
  out = evalc('I = zaviro(x, 1, [2 4]);');
  expect_near('zaviro known series', I, repmat(8 / 3 - log2_3, 2, 2), 1e-13);
  expected_notes = sprintf('Number of partitions per axis   : %d\n', [2 4]);
  mex_check('zaviro notes', strcmp(out, expected_notes), out);

  evalc('I = zaviro([0 0.2 0.5 0.7 0.1 0.3 0.6 0.9], 2, 2);');
  expect_near('zaviro lags', I, [8/3; 5/3; 8/3] - log2_3, 1e-13);

  % Lag 0 is the entropy of the histogram (1/2, 1/4, 1/4).
  evalc('I = zaviro([0.1 0.2 0.6 0.3], 0, 4);');
  expect_near('zaviro entropy', I, 1.5, 1e-13);

  % The note is printed before the histogram finds a value out of range.
  out = evalc('try, zaviro([0.2 1], 0, 2); catch, end');
  mex_check('zaviro note before range error', strcmp(out, sprintf('Number of partitions per axis   : 2\n')), out);
end

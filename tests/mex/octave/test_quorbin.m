function test_quorbin()
  usage = 'quorbin : distances, gammas, kmin_low, kmin_high and kmax must be given';
  d = [1 2 3 4; 5 6 7 8];
  checks = {
    {d, 1, 1, 2}, usage;
    {complex(d, 1), 1, 1, 2, 3}, usage;
    {d, sparse(1), 1, 2, 3}, usage;
    {d, 1, [], 2, 3}, usage;
    {d, 1, 1, 2, int32(3)}, usage;
    {d, 1, 0, 1, 2}, 'kmin must be positive';
    {d, 1, NaN, 1, 2}, 'kmin must be positive';
    {d, 1, 1, 2, 2}, 'kmax must be greater kmin_upper';
    {d, 1, 5, 3, 3}, 'kmax must be greater kmin_upper';
    {d, 1, 1, 1, NaN}, 'kmax must be greater kmin_upper';
    {d, 1, 3, 2, 4}, 'kmin_upper must be greater or equal to kmin_lower';
    {d, 1, 1, 1, 5}, 'kmax may not exceed length of v';
    {d, -128, 1, 1, 3}, 'kmin to small';
    {d, [1 -256], 2, 2, 3}, 'kmin to small';
    {d, NaN, 1, 1, 3}, 'quorbin : gammas must be finite';
    {d, [1 Inf], 1, 1, 3}, 'quorbin : gammas must be finite';
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('quorbin check %d', k), 'quorbin', @() quorbin(args{:}), checks{k, 2});
  end
  % Also when all three outputs exist by then.
  try
    [D, M, F] = quorbin(d, -128, 1, 1, 3);
    mex_check('quorbin kmin to small, three outputs', false, 'no error');
  catch err
    mex_check('quorbin kmin to small, three outputs', strcmp(err.message, 'quorbin: kmin to small'), err.message);
  end

  % Generalized means of the columns (1, 4) and (2, 8), worked by hand.
  [D, M] = quorbin([1 2; 4 8], [1 2 0 -1], 1, 1, 2);
  expect_near('quorbin means', M, [2.5 sqrt(8.5) 2 1.6; 5 sqrt(34) 4 3.2], 1e-14);
  mex_check('quorbin D size', isequal(size(D), [4 1]), mat2str(size(D)));

  % Mean distances to the k-th neighbour of points spread uniformly in Delta dimensions:
  % (Gamma(k + gamma/Delta) / Gamma(k))^(1/gamma), for gamma 0 exp(psi(k) / Delta).
  k = 1:12;
  cases = [1 2; 2 1; -1 3; 0 2.5];
  for c = 1:rows(cases)
    g = cases(c, 1);
    Delta = cases(c, 2);
    if g ~= 0
      dk = exp((gammaln(k + g / Delta) - gammaln(k)) / g);
    else
      dk = exp(psi(k) / Delta);
    end
    [D, M, F] = quorbin(dk, g, 2, 4, 10);
    name = sprintf('quorbin gamma %g', g);
    expect_near([name ' D'], D, repmat(Delta, 1, 3), 1e-3);
    expect_near([name ' M'], M, dk', 1e-12);
    expect_near([name ' F'], F(2:10), dk(2:10)', 1e-3);
    expect_near([name ' F zeros'], F([1 11 12]), [0; 0; 0], 0);
  end

  % A NaN distance, or no reference point at all: no dimension, not one from nothing.
  D = quorbin([dk; dk(1:3) NaN dk(5:end)], 1, 2, 4, 10);
  mex_check('quorbin NaN distance', all(isnan(D)), mat2str(D));
  D = quorbin(zeros(0, 12), [1 0], 2, 4, 10);
  mex_check('quorbin no reference points', isequal(size(D), [2 3]) && all(isnan(D(:))), mat2str(D));

  % The template of dimension 0.5 at gamma 1 scaled by 3, misfit 0, in two units.
  tri = repmat(3 * [1 3 6 10 15 21], 5, 1);
  expect_near('quorbin best fit', quorbin(tri, 1, 1, 1, 6), 0.5, 1e-4);
  expect_near('quorbin best fit, unit 1e4', quorbin(1e4 * tri, 1, 1, 1, 6), 0.5, 1e-4);
  % Means that keep their digits: the geometric mean at gamma 1e-15, the largest distance
  % times 2^-1e-4 at gamma 1e4; a zero distance at gamma 0 or below, or only zeros: NaN.
  [D, M] = quorbin([1 0.25; 4 0.5], [1e-15 1e4], 1, 1, 2);
  expect_near('quorbin means at extreme gammas', M, [2 4 * 2^-1e-4; 0.5 * 2^-0.5 0.5 * 2^-1e-4], 1e-14);
  D = quorbin([dk; 0 dk(2:end)], [-1 0 1], 1, 1, 10);
  mex_check('quorbin zero distance', all(isnan(D(1:2))) && ~isnan(D(3)), mat2str(D));
  mex_check('quorbin all zero', isnan(quorbin(zeros(30, 6), 1, 1, 1, 5)), 'a dimension');

  expect_help('quorbin', 'QUORBIN  Generalized dimension estimate from nearest-neighbour distances');
end

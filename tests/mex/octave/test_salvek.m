function test_salvek()
  expect_help('salvek', 'SALVEK  Box counting');
  L2 = 0.69314718055995;
  usage = 'Salvek : Data set of points (row vectors) and number of partitions (per axis) must be given';
  X = [0 0; 1 1];
  checks = {
    {}, usage;
    {X}, usage;
    {complex(X, 1), 2}, usage;
    {int32(X), 2}, usage;
    {X, sparse(2)}, usage;
    {X, single(2)}, usage;
    {X, true}, usage;
    {zeros(0, 2), 2}, 'Data set must consist of at least two points (row vectors)';
    {zeros(2, 0), 2}, 'Data points must be at least of dimension one';
    {zeros(1, 513), 2}, 'Maximal dimension exceeded';
    {X, []}, 'At least one partition size must be given';
    {X, zeros(0, 3)}, 'At least one partition size must be given';
    {X, [2 1]}, 'Number of bins should be at least greater one';
    {X, NaN}, 'Number of bins should be at least greater one';
    {X, 16385}, 'Number of bins too large';
    {X, Inf}, 'Number of bins too large';
    {[0 NaN; 1 1], 2}, 'Data values seem not to be in range [0,1]';
    {[1 NaN; 1 1], 2}, 'Data values seem not to be in range [0,1]';
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('salvek check %d', k), 'salvek', @() salvek(args{:}), checks{k, 2});
  end

  % [0 0; 1 1] on two bins: two boxes of one half in both columns.
  [C, I, K] = salvek(X, 2);
  expect_near('salvek two points', [C I K], repmat(-log(2) / L2, 1, 6), 1e-13);

  % An 8 x 8 grid of cell centres: each box holds an equal share, C = I = K = log2(1/boxes).
  [a, b] = ndgrid(((0:7) + 0.5) / 8);
  P = [2 4 8];
  expected = -log([P' P'.^2]) / L2;
  [C, I, K] = salvek([a(:) b(:)], P);
  expect_near('salvek grid C', C, expected, 1e-13);
  expect_near('salvek grid I', I, expected, 1e-13);
  expect_near('salvek grid K', K, expected, 1e-13);

  % 2.9 bins count as 2: six points on the diagonal in 2 and 3 boxes.
  t = ((0:5)' + 0.5) / 6;
  expect_near('salvek truncated bins', salvek([t t], [2.9 3]), -log([2 2; 3 3]) / L2, 1e-13);

  % Identical values: the note and zero matrices.
  out = evalc('[C, I, K] = salvek(ones(3, 2), [2 4]);');
  mex_check('salvek identical note', strcmp(out, sprintf('Data values are indentical, nothing to compute\n')), out);
  expect_near('salvek identical zeros', [C I K], zeros(2, 6), 0);

  % One point: all zero, C as negative zero.
  C = salvek([1 3], 4);
  mex_check('salvek single point', isequal(C, [0 0]) && all(1 ./ C == -Inf), mat2str(C));

  % Every finite value in a box, whatever its offset or range: one point per box here.
  expect_near('salvek offset', salvek(1e8 + [0; 0.5; 1], 16384), -log(3) / L2, 1e-13);
  expect_near('salvek few units in the last place', salvek(1 + [0; 1e-15; 2e-15], 4), -log(3) / L2, 1e-13);
  expect_near('salvek range beyond the doubles', salvek([-1e308; 1e308; 0], 4), -log(3) / L2, 1e-13);
  C = salvek(1e8 + rand(200, 2), 16384);
  mex_check('salvek random offset', all(isfinite(C)) && all(C <= 0), mat2str(C));
  expect_error('salvek infinity', 'salvek', @() salvek([0; Inf; 1], 2), 'Data values seem not to be in range [0,1]');

  % A statement call still computes and returns nothing else.
  salvek([a(:) b(:)], 2);
  mex_check('salvek statement call', true, '');
end

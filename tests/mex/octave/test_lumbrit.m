function test_lumbrit()
  [folder, cleanup] = scratch_folder();
  f = fullfile(folder, 'data.txt');

  write_text(f, sprintf('1 3:0.5 7:1.2\n-1 2:4\n'));
  [labels, instances] = lumbrit(f);
  expect_near('lumbrit labels', labels, [1; -1], 0);
  mex_check('lumbrit sparse', issparse(instances), class(instances));
  expect_near('lumbrit instances', full(instances), [0 0 0.5 0 0 0 1.2; 0 4 0 0 0 0 0], 0);

  write_text(f, sprintf('2 0:1 5:2\n3 1:-1'));
  [labels, instances] = lumbrit(f);
  expect_near('lumbrit index 0', full(instances), [1 0 0 0 0 2; 0 -1 0 0 0 0], 0);

  % A name given as a column is the text it holds; subnormal values are read; a byte-order
  % mark before the first label is passed over.
  write_text(f, [char([239 187 191]) sprintf('1 1:1e-310 2:3\n')]);
  [labels, instances] = lumbrit(f');
  expect_near('lumbrit column name, subnormal, byte-order mark', [labels full(instances)], [1 1e-310 3], 0);

  % Failures are printed and answered with two empty matrices.
  failures = {
    {}, sprintf('Usage: [label_vector, instance_matrix] = lumbrit(fname);\n');
    {3}, sprintf('Usage: [label_vector, instance_matrix] = lumbrit(fname);\n');
    {fullfile(folder, 'missing.txt')}, sprintf('can''t open input file %s\n', fullfile(folder, 'missing.txt'));
    {repmat('a', 1, 300)}, sprintf('can''t open input file %s\n', repmat('a', 1, 300));
    {[f char(0) 'xyz']}, sprintf('File name must not contain a NUL character\n');
    {'/dev/zero'}, sprintf('Line 1 of /dev/zero is longer than 16777216 bytes\n');
  };
  for k = 1:rows(failures)
    args = failures{k, 1};
    printed = evalc('[labels, instances] = lumbrit(args{:});');
    mex_check(sprintf('lumbrit failure %d', k), strcmp(printed, failures{k, 2}) ...
              && isequal(size(labels), [0 0]) && isequal(size(instances), [0 0]), printed);
  end

  % Values, labels and indices beyond their types, and tokens that are no pairs.
  formats = {
    sprintf('1 3:0.5\n1 3:x\n'), 2;
    sprintf('1 1:1\n1 3000000000:1\n'), 2;
    sprintf('99999999999999999999 1:1\n'), 1;
    sprintf('1 2:1 7\n'), 1;
    sprintf('1 2:1 extra\n'), 1;
    % A carriage return inside a line, or a NUL, would lose what stands behind it.
    sprintf('1 1:2\r2 2:3\r'), 1;
    ['1 1:2' char(0) sprintf(' 3:4\n2 1:1\n')], 1;
  };
  for k = 1:rows(formats)
    write_text(f, formats{k, 1});
    printed = evalc('[labels, instances] = lumbrit(f);');
    mex_check(sprintf('lumbrit format %d', k), ...
              strcmp(printed, sprintf('Wrong input format at line %d\n', formats{k, 2})) ...
              && isempty(labels) && isempty(instances), printed);
  end

  expect_help('lumbrit', 'LUMBRIT  Read a sparse labelled data set');
end

function test_hestrin()
  [folder, cleanup] = scratch_folder();

  expect_error('hestrin no input', 'hestrin', @() hestrin(), 'filename must be given');
  expect_error('hestrin number', 'hestrin', @() hestrin(3), 'filename must be given');

  % A file that cannot be opened: its name printed, then an error with an empty message
  % (which Octave shows as one blank).
  missing = fullfile(folder, 'missing.txt');
  message = 'no error';
  printed = evalc('try, hestrin(missing); catch err, message = err.message; end');
  mex_check('hestrin unopenable', strcmp(message, ' ') && ...
            strcmp(printed, sprintf('Error opening argument list file %s \n', missing)), ...
            [message '|' printed]);

  f = fullfile(folder, 'numbers.txt');
  write_text(f, sprintf('1\n'));
  expect_error('hestrin NUL in the name', 'hestrin', @() hestrin([f char(0) 'xyz']), ...
               'File name must not contain a NUL character');
  expect_error('hestrin endless line', 'hestrin', @() hestrin('/dev/zero'), ...
               'Line 1 of /dev/zero is longer than 16777216 bytes');

  write_text(f, sprintf('1, 2;3\n#4\n5 6\n1\t2\n1 x'));
  expect_near('hestrin tokens', hestrin(f), [1; 2; 3; 5; 6; 1; 1; 0], 0);

  % A byte-order mark is passed over; a NUL, vertical tab or form feed refuses the line.
  write_text(f, [char([239 187 191]) sprintf('7 8\n9')]);
  expect_near('hestrin byte-order mark', hestrin(f), [7; 8; 9], 0);
  expect_near('hestrin name as a column', hestrin(f'), [7; 8; 9], 0);
  write_text(f, ['1 2' char(0) ' 3 4' sprintf('\n5\n')]);
  expect_error('hestrin NUL', 'hestrin', @() hestrin(f), ...
               sprintf('Wrong input format at line 1 of %s: a NUL, vertical tab or form feed byte', f));

  write_text(f, [repmat(' ', 1, 65530) sprintf('123.456 7\n')]);
  expect_near('hestrin long line', hestrin(f), [123.456; 7], 0);

  % No numbers: nothing returned, so asking for a value fails; a statement call does not.
  write_text(f, sprintf('# only a comment\n'));
  hestrin(f);
  try
    v = hestrin(f);
    mex_check('hestrin no numbers', false, 'a value was returned');
  catch
    mex_check('hestrin no numbers', true, '');
  end

  expect_help('hestrin', 'HESTRIN  Read every number');
end

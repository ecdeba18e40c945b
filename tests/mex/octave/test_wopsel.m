function test_wopsel()
  limited = 'Values exceed threshold of 1000000, limiting values';
  expect_help('wopsel', 'WOPSEL  Series of the Henon map');
  expect_generator_checks('wopsel', ...
      'Wopsel : number of samples to compute and parameter vector must be given', ...
      'Need parameter vector of length 4 (a,b,x0,y0)', ...
      'Parameters (a,b,x0,y0) must be finite', 4);

  expect_near('wopsel henon', wopsel(3, [-1.4 0.3 0 0]), [1 0; -0.4 1; 1.076 -0.4], 1e-12);

  % -9980009 and -1e13 both become +1000000, with one warning each.
  lastwarn('');
  out = evalc('X = wopsel(3, [-10 0 10 0]);');
  expect_near('wopsel limited', X, [-999 10; 1e6 -999; 1e6 1e6], 0);
  mex_check('wopsel one warning per step', numel(strfind(out, limited)) == 2, out);
  mex_check('wopsel last warning', strcmp(lastwarn(), limited), lastwarn());
end

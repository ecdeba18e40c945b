function test_kintral()
  expect_help('kintral', 'KINTRAL  Series of a generalized tent map.');
  expect_generator_checks('kintral', ...
      'Kintral : number of samples to compute and parameter vector must be given', ...
      'Need parameter vector of length 4 (h, e, s, x0)', ...
      'Parameters (h, e, s, x0) must be finite', 4);

  % e = 1: the plain tent map for any h.
  expect_near('kintral tent', kintral(3, [0.3 1 1 0.2]), [0.4; 0.8; 0.4], 1e-14);
  % h = 1/2, e = 2: g(a) = ((1 + a)^2 - 1) / 3.
  expect_near('kintral bent', kintral(2, [0.5 2 1 0.2]), [0.48; 0.9728], 1e-14);
  % g(0) = 0: the middle goes to s.
  expect_near('kintral middle', kintral(1, [0.8 3 0.9 0.5]), 0.9, 1e-15);
end

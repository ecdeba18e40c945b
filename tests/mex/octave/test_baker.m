function test_baker()
  expect_help('baker', 'BAKER  Series of a generalized baker map.');
  expect_generator_checks('baker', ...
      'baker : number of samples to compute and parameter vector must be given', ...
      'Need parameter vector of length 5 (eta,l1,l2,x0,y0)', ...
      'Parameters (eta,l1,l2,x0,y0) must be finite', 5);

  expect_near('baker doubling', baker(2, [0.5 0.5 0.5 0.2 0.3]), [0.1 0.6; 0.55 0.2], 1e-15);
  % y = eta takes the upper branch.
  expect_near('baker at eta', baker(2, [0.4 0.3 0.5 0.6 0.4]), [0.8 0; 0.24 0], 1e-15);
end

function expect_generator_checks(module, usage, too_few, not_finite, parameters)
  % The argument checks that the map generators share, in their order.
  generate = str2func(module);
  p = 0.25 * ones(1, parameters);
  short_p = p(2:end);
  nan_p = p;
  nan_p(1) = NaN;
  inf_p = p;
  inf_p(end) = -Inf;
  not_positive = 'requested number of samples must be positive';
  too_many = 'requested number of samples must not exceed 2^53';
  checks = {
    {}, usage;
    {3}, usage;
    {[], p}, usage;
    {int32(3), p}, usage;
    {complex(3, 1), p}, usage;
    {3, single(p)}, usage;
    {3, sparse(p)}, usage;
    {0.9, short_p}, not_positive;
    {-2, p}, not_positive;
    {NaN, p}, not_positive;
    {Inf, short_p}, too_many;
    {2^53 + 2, p}, too_many;
    {3, short_p}, too_few;
    {3, []}, too_few;
    {3, nan_p}, not_finite;
    {3, inf_p}, not_finite;
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('%s check %d', module, k), module, @() generate(args{:}), checks{k, 2});
  end
  % The element count decides, whatever the shape; extra elements are ignored.
  expect_near([module ' shape'], size(generate(3.7, 0.25 * ones(2, 3))), [3, 1 + ~strcmp(module, 'kintral')], 0);
end

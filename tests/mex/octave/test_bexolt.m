function test_bexolt()
  usage = 'Mersenne Twister Random Number Generator : Number of random numbers [0,1) must be given';
  clear bexolt
  checks = {{}, {[]}, {complex(3, 1)}, {'3'}, {sparse(3)}, {int32(3)}, {-1}, {-Inf}, {NaN}};
  for k = 1:numel(checks)
    args = checks{k};
    expect_error(sprintf('bexolt check %d', k), 'bexolt', @() bexolt(args{:}), usage);
  end
  too_many = 'Mersenne Twister Random Number Generator : Number of random numbers must not exceed 2^53';
  expect_error('bexolt infinite count', 'bexolt', @() bexolt(Inf), too_many);
  expect_error('bexolt count beyond 2^53', 'bexolt', @() bexolt(2^53 + 2), too_many);

  % The first two calls after loading, worked out from the reference words of seed
  % 667297391; the failed calls above drew nothing.
  first = [0.67970408491783407; 0.94733566533479274; 0.45081696204161664];
  second = [0.091830012642738879; 0.67601164376270295; 0.80167481740975632];
  expect_near('bexolt first call', bexolt(3), first, 0);
  expect_near('bexolt second call', bexolt(3), second, 0);
  clear bexolt
  expect_near('bexolt first call after clear', bexolt(3.9), first, 0);

  % A call for none returns a 0 x 1 column and still moves the seed on.
  clear bexolt
  none = bexolt(0);
  mex_check('bexolt none', isequal(size(none), [0 1]), mat2str(size(none)));
  after_none = bexolt(3);
  mex_check('bexolt none moves the seed', ~isequal(after_none, first), mat2str(after_none));
  clear bexolt
  bexolt(0);
  expect_near('bexolt none, then the same numbers', bexolt(3), after_none, 0);

  r = bexolt(1000);
  mex_check('bexolt range', isequal(size(r), [1000 1]) && all(r >= 0 & r <= 1), 'outside [0, 1]');

  expect_help('bexolt', 'BEXOLT  Uniform random numbers in [0, 1] from a Mersenne Twister');
end

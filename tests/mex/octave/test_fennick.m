function test_fennick()
  X = [1:6; 11:16]';
  too_large = @(N) ['result too large: ' N ' samples of X, window w = 1 and the sum of dims ask for '];
  checks = {
    {X}, 'wrong number of input arguments';
    {X, [2 2], [1 1], 0, 0}, 'wrong number of input arguments';
    {complex(X, 1), [2 2], int32([1 1]), sparse(0)}, 'corrupt input arg 4';
    {complex(X, 1), [2 2], single([1 1])}, 'corrupt input arg 3';
    {complex(X, 1), [2 2]}, 'corrupt input arg 1 or 2';
    {X, sparse([2 2])}, 'corrupt input arg 1 or 2';
    {zeros(6, 0), zeros(1, 0)}, 'wrong matrix dimensions';
    {X, [2 2], [1; 1]}, 'wrong matrix dimensions';
    {X, [2 2], [1 1], [0 0]}, 'wrong matrix dimensions';
    {X, [2 0.5]}, 'dims must be at least 1 and delays not negative';
    {X, [2 2], [1 -1]}, 'dims must be at least 1 and delays not negative';
    {X, [2 2], [1 1], 2}, 'shifts out of range';
    {X, [2 2], [1 1], -1}, 'shifts out of range';
    {(1:10)', Inf}, 'dims, delays and their windows must not exceed 2^53';
    {X, [3 1], [2^52 1]}, 'dims, delays and their windows must not exceed 2^53';
    % Results beyond 2^63 bytes, whose byte counts used to wrap around (and crash Octave).
    {zeros(257, 1), 2^53, 0}, [too_large('257') '256 x 9007199254740992 doubles (1.845e+19 bytes)'];
    {zeros(129, 2), [2^53 2^53], [0 0], 0}, [too_large('129') '128 x 18014398509481984 doubles (1.845e+19 bytes)'];
    {zeros(2^20 + 1, 1), 2^41 + 1, 0}, [too_large('1048577') '1048576 x 2199023255553 doubles (1.845e+19 bytes)'];
    {zeros(200, 1), 2^53, 0}, [too_large('200') '199 x 9007199254740992 doubles (1.434e+19 bytes)'];
  };
  for k = 1:rows(checks)
    args = checks{k, 1};
    expect_error(sprintf('fennick check %d', k), 'fennick', @() fennick(args{:}), checks{k, 2});
  end

  [E, w] = fennick((1:5)', 2);
  expect_near('fennick one channel', E, [2 1; 3 2; 4 3], 0);
  expect_near('fennick window', w, 2, 0);

  [E, w] = fennick(X, [2 1], [2 1]);
  expect_near('fennick mixed', [E; w w w], [3 1 13; 4 2 14; 5 3 15; 3 3 3], 0);

  % A shift of 1 reads the shifted channel one sample ahead, up to the last sample.
  E = fennick(X, [2 2], [1 1], 1);
  expect_near('fennick shift', E, [2 1 13 12; 3 2 14 13; 4 3 15 14; 5 4 16 15], 0);

  % Fewer samples than the window: no rows.
  [E, w] = fennick((1:3)', 5);
  mex_check('fennick no rows', isequal(size(E), [0 5]) && w == 5, mat2str(size(E)));

  E = fennick((1:5)', 2);  % one output: the window is not stored
  mex_check('fennick one output', isequal(size(E), [3 2]), mat2str(size(E)));

  expect_help('fennick', 'FENNICK  Delay embedding');
end

function expect_near(name, actual, expected, tol)
  % Same size, and every element within tol of the expected one.
  if ~isequal(size(actual), size(expected))
    mex_check(name, false, sprintf('size %s, expected %s', mat2str(size(actual)), mat2str(size(expected))));
  else
    deviation = max(abs(actual(:) - expected(:)));
    mex_check(name, isempty(deviation) || deviation <= tol, ...
              sprintf('got %s, expected %s', mat2str(actual, 17), mat2str(expected, 17)));
  end
end

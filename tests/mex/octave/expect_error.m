function expect_error(name, module, call, message)
  % The call ends with exactly this error of the module (Octave puts "<module>: " before it).
  % What the module prints on the way is kept out of the test log.
  try
    evalc('call();');
    mex_check(name, false, 'no error');
  catch err
    expected = [module ': ' message];
    mex_check(name, strcmp(err.message, expected), ...
              sprintf('error "%s", expected "%s"', err.message, expected));
  end
end

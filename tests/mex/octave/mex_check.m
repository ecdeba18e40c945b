function mex_check(name, ok, detail)
  % Counts one check; a failed one is printed with its name and what went wrong.
  global mex_passed mex_failed
  if ok
    mex_passed = mex_passed + 1;
  else
    mex_failed = mex_failed + 1;
    printf('FAILED %s: %s\n', name, detail);
  end
end

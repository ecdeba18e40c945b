function expect_help(module, summary)
  % `help <module>` prints the module's help text, and the name still calls the module.
  text = evalc(['help ' module]);
  mex_check([module ' help'], ~isempty(strfind(text, summary)), text);
  mex_check([module ' is the MEX file'], exist(module) == 3, sprintf('exist gives %d', exist(module)));
end

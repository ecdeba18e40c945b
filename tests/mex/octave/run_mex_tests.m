% Calls the Octave builds of the extension modules (in the folder named by the
% environment variable MEX_MODULE_DIR) through every test_<module>.m beside this script,
% and ends with the line "N passed, N failed"; exits with 1 on any failure.
1;
global mex_passed mex_failed
mex_passed = 0;
mex_failed = 0;

here = fileparts(mfilename('fullpath'));
module_dir = getenv('MEX_MODULE_DIR');
if isempty(module_dir)
  error('MEX_MODULE_DIR must name the folder of the built modules');
end
addpath(module_dir);
addpath(here);

files = dir(fullfile(here, 'test_*.m'));
names = sort({files.name});
for k = 1:numel(names)
  [~, name] = fileparts(names{k});
  try
    feval(name);
  catch err
    mex_check(name, false, ['stopped by an unexpected error: ' err.message]);
  end
end

printf('%d passed, %d failed\n', mex_passed, mex_failed);
exit(mex_failed > 0 || mex_passed == 0);

function [folder, cleanup] = scratch_folder()
  % A fresh folder for the files a test writes; removed with them when cleanup is cleared.
  folder = tempname();
  mkdir(folder);
  cleanup = onCleanup(@() remove_folder(folder));
end

function remove_folder(folder)
  confirm_recursive_rmdir(false, 'local');
  rmdir(folder, 's');
end

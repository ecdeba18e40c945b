function write_text(name, text)
  % Writes text to the file name as it is, without a line feed of its own.
  fid = fopen(name, 'w');
  fwrite(fid, text);
  fclose(fid);
end

% HESTRIN  Read every number of a text file into one column
%
%   v = hestrin(fname)
%
%   fname   name of the file, a character array without a NUL character; all the
%           characters it holds, so a column names it too.
%
%   Tokens are separated by ';', ',', blanks, carriage returns and line feeds, but not
%   by tabs; a line may hold up to 16 MiB; a UTF-8 byte-order mark at the start of the
%   file is passed over. A line that starts with '#' is skipped. Every token is read as
%   a number the way the C function atof reads it: a token that is no number gives 0,
%   and text after a number is ignored ("1<tab>2" gives 1). A NUL, vertical tab or form
%   feed in a line that is read is refused. v is an n x 1 column of all tokens in file
%   order.
%
%   Errors: "filename must be given" without a character array; "File name must not
%   contain a NUL character"; "Line <n> of <name> is longer than 16777216 bytes" (the
%   file is read no further); "Wrong input format at line <n> of <name>: a NUL,
%   vertical tab or form feed byte"; for a file that cannot be opened or read the name is
%   printed, then an error with an empty message. A file without any token writes
%   "There seem to be no data in input file" to standard error and returns nothing, so
%   that asking for v fails.

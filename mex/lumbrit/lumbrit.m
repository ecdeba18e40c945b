% LUMBRIT  Read a sparse labelled data set from a text file
%
%   [labels, instances] = lumbrit(fname)
%
%   fname   name of the file, a character array of fewer than 256 characters, without
%           a NUL character; all the characters it holds, so a column names it too.
%
%   The file holds one instance a line, of at most 16 MiB, ending at a line feed or a
%   carriage return and line feed; a UTF-8 byte-order mark at its start is passed over.
%   A line is an integer label within +-2^53 (text after its digits is ignored), then
%   pairs index:value separated by blanks or tabs and nothing after them but blanks and
%   tabs, with strictly increasing whole indices from 0 or 1 up to 2147483647 (2^31 - 1)
%   and values up to the largest double (subnormal values are read), e.g.
%       1 3:0.5 7:1.2
%      -1 2:4
%   labels is an L x 1 column, one label per line. instances is a sparse L x R matrix
%   with one row per line: index i goes to column i, or to column i + 1 when some index
%   in the file is 0; R is the number of columns the largest index needs, at most
%   2147483647. A line with only a label is a row without entries.
%
%   lumbrit never raises an error. Every failure is printed and answered with two
%   0 x 0 matrices: the usage line for a call without exactly one character array;
%   "File name must not contain a NUL character"; "can't open input file <name>" for a
%   name too long or a file that cannot be read; "Line <n> of <name> is longer than
%   16777216 bytes" (read no further); "Wrong input format at line <n>" for the first
%   line that breaks the format: a NUL, vertical tab, form feed or carriage return
%   inside it, a label, index or value that is no number or lies beyond its range,
%   falling indices, or a token that is no index:value pair.

// The parameters of a launched program, split into its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvast {

// Splits `parameters` into arguments by the quoting rules of the POSIX shell, with
// no expansion of any kind. Never fails: every text gives a list, possibly empty.
// - Spaces, tabs and newlines outside quotes separate arguments; a run of them
//   counts as one, and those at either end give no argument.
// - Outside quotes, a backslash keeps the next character as it is; a backslash
//   before a newline removes both; a backslash that ends the text stays itself.
// - Single quotes keep everything up to the next single quote as it is.
// - Double quotes keep everything up to the next unescaped double quote; inside them
//   a backslash escapes only $ ` " \ and newline (a backslash-newline pair is
//   removed) and stays itself before any other character.
// - Quoted and unquoted pieces next to each other make one argument; '' and ""
//   make an empty argument.
// - A quote left open runs to the end of the text.
// - Nothing else is special: $ ` * ? [ ~ # ; | & < > ( ) and = are kept as typed.
std::vector<std::string> SplitArguments(std::string_view parameters);

}  // namespace quorvast

// Words of the box's line, as Ctrl+Backspace deletes them on both editions.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvast {

// Where the word before `caret` starts in the UTF-8 `text`: the blanks (spaces and
// tabs) right before the caret go with it, and then either a run of word characters
// (ASCII letters, digits and '_', and every character beyond ASCII) or a run of
// other characters (punctuation such as '\', '/', '.' or '-'). So "notepad
// C:\tools\x.txt" loses "txt", then ".", then "x". Never inside a character: the
// result lies before an ASCII byte, or is 0. A caret past the end counts as at it.
std::size_t WordStartBefore(std::string_view text, std::size_t caret);

}  // namespace quorvast

// Blank trimming, as the line interpreter and the settings use it.
#pragma once

#include <string_view>

namespace quorvast {

// Removes leading and trailing space characters (code 32) only; tabs and other
// white space stay.
std::string_view TrimSpaces(std::string_view text);

}  // namespace quorvast

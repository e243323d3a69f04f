// Where the user's home folder is, as POSIX programs look it up.
#pragma once

#include <string>

namespace quorvast::posix {

// $HOME when it is an absolute path; else the home folder that the password database
// gives the user of this process, when that is one. Empty when neither says.
std::string UserHomeFolder();

}  // namespace quorvast::posix

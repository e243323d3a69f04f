/*
 * Puts both sources of the home folder through the same leading-slash test, so a relative path
 * never gets out.
 */
#include "posix/home_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quorvast::posix {

std::string UserHomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return home != nullptr && home[0] == '/' ? home : "";
}

}  // namespace quorvast::posix

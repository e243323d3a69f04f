#include "support/locales.h"

#include <cstdlib>
#include <filesystem>

#include "support/records.h"

namespace quorvast::testing_support {

std::string GermanLocaleFolder() {
  static const TempFolder folder;
  static const bool made = [] {
    const std::filesystem::path locale = folder.path() / "de_DE.UTF-8";
    // -c: the locale's sources draw warnings that are no faults of ours.
    const std::string command = "localedef -c -i de_DE -f UTF-8 '" + locale.string() + "' >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());
    return std::filesystem::exists(locale / "LC_MESSAGES");
  }();
  return made ? folder.path().string() : "";
}

}  // namespace quorvast::testing_support

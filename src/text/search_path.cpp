/*
 * Cuts the path at each separator and treats each piece by the rules of the form.
 */
#include "text/search_path.h"

#include <algorithm>

namespace quorvast {

std::vector<std::string> SplitSearchPath(std::string_view search_path, char separator, SearchPathForm form) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  // A start equal to the size is still a piece, the empty one after a trailing separator: in POSIX
  // form "a:" gives "a" and ".".
  while (start <= search_path.size()) {
    const auto end = std::min(search_path.find(separator, start), search_path.size());
    std::string_view folder = search_path.substr(start, end - start);
    start = end + 1;
    if (form == SearchPathForm::Windows) {
      if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
        folder = folder.substr(1, folder.size() - 2);
      if (folder.empty()) continue;
    }
    folders.emplace_back(folder.empty() ? std::string_view(".") : folder);
  }
  return folders;
}

}  // namespace quorvast

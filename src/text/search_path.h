// A search path's folders, as PATH lists them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvast {

// How the system writes a search path. The two differ on purpose.
enum class SearchPathForm {
  // POSIX: an empty folder is the current one, "."; an empty path lists it alone.
  Posix,
  // Windows: quotes around a folder are dropped (they let a separator in), and
  // empty folders are skipped.
  Windows,
};

// The folders of `search_path` between `separator`s, in its order.
std::vector<std::string> SplitSearchPath(std::string_view search_path, char separator, SearchPathForm form);

}  // namespace quorvast

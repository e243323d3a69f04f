/*
 * Looks English texts up in a gettext domain and works out which folder its catalogues lie in. The
 * constructor's settings belong to the whole process, not to the object, and Find relies on them.
 */
#include "posix/gettext_catalogue.h"

#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>

namespace quorvast::posix {
namespace {

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

GettextCatalogue::GettextCatalogue(const std::string& locale_folder) {
  setlocale(LC_MESSAGES, "");
  if (!locale_folder.empty()) bindtextdomain(kTextDomain, locale_folder.c_str());
  bind_textdomain_codeset(kTextDomain, "UTF-8");
}

std::optional<std::string_view> GettextCatalogue::Find(std::string_view english) const {
  if (english.empty()) return std::nullopt;  // gettext would give the catalogue's header
  // dgettext needs a terminated string, which a view does not promise.
  const std::string key(english);
  const char* translation = dgettext(kTextDomain, key.c_str());
  // Without a translation gettext gives its argument back: the copy, gone soon.
  if (translation == nullptr || translation == key.c_str()) return std::nullopt;
  // Points into gettext's own memory, not into `key`, so it outlives this call.
  return std::string_view(translation);
}

std::string LocaleFolderOf(const std::string& program_folder) {
  if (program_folder.empty()) return {};
  const std::string own = program_folder + "/locale";
  if (IsFolder(own)) return own;
  const auto slash = program_folder.rfind('/');
  // "/opt/q/bin" gives "/opt/q/share/locale"; a bare "bin" gives "./share/locale".
  return (slash == std::string::npos ? std::string(".") : program_folder.substr(0, slash)) + "/share/locale";
}

}  // namespace quorvast::posix

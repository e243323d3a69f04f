/*
 * Turns desktop entries, registered programs, shortcut names and Store entries into Application
 * records, and ranks those records against a typed text. Each record keeps the name to show apart
 * from the names to search, the proper ones first, and its line is both what runs and the key to
 * its past use. The adding functions append to one list that the caller owns;
 * ShowGenericNamesOfTwins then rewrites shown names, and ApplicationMatches only reads the list.
 */
#include "command/applications.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "text/ascii_case.h"
#include "text/fuzzy_match.h"
#include "text/trim.h"

namespace quorvast {
namespace {

// The slash is evened out before the search for duplicates, so "/usr/share" and "/usr/share/" both
// give "/usr/share/applications" and the second is dropped. The first occurrence keeps its place,
// which keeps the folders in order of precedence.
void AddFolder(std::vector<std::string>& folders, std::string_view data_folder, std::string_view sub) {
  if (data_folder.empty() || data_folder.front() != '/') return;
  std::string folder(data_folder);
  if (folder.back() != '/') folder += '/';
  folder += sub;
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
}

// How one application matches a text; better compares greater.
struct Standing {
  bool at_word_starts = false;
  bool proper_name = false;
  bool primary = false;
  std::uint64_t use = 0;
  int score = 0;
  // The order of the tuple is the order of precedence: a later field counts only when all before
  // it are equal, so a high score never outweighs more use. True compares greater than false.
  auto Key() const { return std::make_tuple(at_word_starts, proper_name, primary, use, score); }
};

}  // namespace

std::vector<std::string> DataFolders(std::string_view data_home, std::string_view data_dirs, std::string_view home,
                                     std::string_view sub) {
  std::vector<std::string> folders;
  if (!data_home.empty()) {
    AddFolder(folders, data_home, sub);
  } else if (!home.empty()) {
    AddFolder(folders, std::string(home) + "/.local/share", sub);
  }
  if (data_dirs.empty()) data_dirs = "/usr/local/share:/usr/share";
  // For "/a:/b" (size 5) start is 0, then 3, then 6, which ends the loop. An empty part, as
  // between two colons, reaches AddFolder as empty text and is passed over there.
  for (std::size_t start = 0; start <= data_dirs.size();) {
    std::size_t end = data_dirs.find(':', start);
    if (end == std::string_view::npos) end = data_dirs.size();
    AddFolder(folders, data_dirs.substr(start, end - start), sub);
    start = end + 1;
  }
  return folders;
}

std::vector<std::string> ApplicationFolders(std::string_view data_home, std::string_view data_dirs,
                                            std::string_view home) {
  return DataFolders(data_home, data_dirs, home, "applications");
}

std::string DesktopFileId(std::string_view relative_path) {
  std::string id(relative_path);
  std::replace(id.begin(), id.end(), '/', '-');
  return id;
}

std::optional<Application> ApplicationOfEntry(const DesktopEntry& entry, std::string_view file,
                                              std::string_view current_desktops, bool try_exec_found) {
  if (entry.type != "Application" || entry.no_display || entry.hidden || entry.name.empty() || entry.exec.empty() ||
      !try_exec_found || !ShowsOnDesktop(entry, current_desktops)) {
    return std::nullopt;
  }
  Application application;
  application.name = entry.name;
  application.generic_name = entry.generic_name;
  // Keeps each name once, at its first place, so a keyword that repeats the entry's name still
  // counts as a proper name.
  const auto Add = [&](const std::string& name) {
    if (!name.empty() &&
        std::find(application.names.begin(), application.names.end(), name) == application.names.end()) {
      application.names.push_back(name);
    }
  };
  Add(entry.name);
  Add(entry.default_name);
  // Must be taken between these additions: the names before this count are the proper ones. An
  // entry whose name and default name are both "Files" gives 1, not 2.
  application.proper_names = application.names.size();
  Add(entry.generic_name);
  Add(entry.default_generic_name);
  for (const std::string& keyword : entry.keywords) Add(keyword);
  application.line = std::string(file);
  application.icon = entry.icon;
  return application;
}

std::optional<std::string> ShortcutName(std::string_view file_name) {
  // Something must be left before the extension, so a file called just ".lnk" gives nothing.
  if (file_name.size() <= 4) return std::nullopt;
  const std::string_view extension = file_name.substr(file_name.size() - 4);
  if (!EqualsIgnoringAsciiCase(extension, ".lnk") && !EqualsIgnoringAsciiCase(extension, ".url")) return std::nullopt;
  return std::string(file_name.substr(0, file_name.size() - 4));
}

void AddRegisteredPrograms(std::vector<Application>& applications, const std::vector<std::string>& keys) {
  // Each name in lower case. Looked through in order, once per reading of the
  // applications: a map's code would cost the program more than the comparisons.
  std::vector<std::string> seen;
  // Tests and records in one step: a name not met before is remembered at once, so a second key of
  // the same name is refused.
  const auto Seen = [&seen](std::string name) {
    for (char& c : name) c = AsciiLower(c);
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) return true;
    seen.push_back(std::move(name));
    return false;
  };
  // Called only to record the names already there. They are the shown names, so this has to run
  // before ShowGenericNamesOfTwins adds anything in brackets to them.
  for (const Application& application : applications) Seen(application.name);
  for (const std::string& key : keys) {
    std::string name = key;
    if (name.size() > 4 && EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".exe")) {
      name.resize(name.size() - 4);
    }
    // The line keeps the whole key: "Firefox.exe" is shown and searched as "Firefox" but run as
    // "Firefox.exe".
    if (!Seen(name)) applications.push_back(NamedApplication(name, key));
  }
}

void AddStoreApplication(std::vector<Application>& applications, const std::string& name,
                         std::string_view parsing_name) {
  const std::size_t bang = parsing_name.find('!');
  if (name.empty() || bang == std::string_view::npos || bang == 0 || bang + 1 == parsing_name.size() ||
      parsing_name.find_first_of("\\: ") != std::string_view::npos) {
    return;
  }
  applications.push_back(NamedApplication(name, std::string("shell:AppsFolder\\").append(parsing_name)));
}

Application NamedApplication(const std::string& name, const std::string& line) {
  Application application;
  application.name = name;
  application.names.push_back(name);
  application.proper_names = 1;
  application.line = line;
  return application;
}

bool IsSecondaryShortcutName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = AsciiLower(c);
  // The words are looked for anywhere in the name, not only as whole words.
  for (const std::string_view word : {"uninstall", "help", "readme", "read me"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

void ShowGenericNamesOfTwins(std::vector<Application>& applications) {
  // Each name against the others, once per reading of the applications, as above.
  std::vector<char> twin(applications.size(), 0);
  for (std::size_t i = 0; i < applications.size(); ++i) {
    for (std::size_t j = i + 1; j < applications.size(); ++j) {
      if (applications[i].name == applications[j].name) twin[i] = twin[j] = 1;
    }
  }
  // Renaming waits until every pair is compared: a name changed earlier would no longer equal its
  // twin's. A twin without a generic name stays as it is, and the names that are searched don't
  // change.
  for (std::size_t i = 0; i < applications.size(); ++i) {
    Application& application = applications[i];
    if (twin[i] != 0 && !application.generic_name.empty()) {
      application.name += " (" + application.generic_name + ")";
    }
  }
}

std::vector<Match> ApplicationMatches(std::string_view text, const std::vector<Application>& applications,
                                      const std::vector<KeptLine>& kept, std::int64_t now, std::size_t limit) {
  const std::string_view typed = TrimSpaces(text);
  if (typed.empty() || limit == 0) return {};
  // A map: a key may find a thousand applications, each looked up among hundreds of lines.
  std::map<std::string_view, std::uint64_t> uses;
  for (const KeptLine& line : kept) uses[line.line] = LineRank(line, now);
  // Says whether a goes strictly before b. When key and name are both equal neither does, so such
  // applications stay in the order of the list.
  const auto better = [](const auto& a, const auto& b) {
    if (a.first.Key() != b.first.Key()) return a.first.Key() > b.first.Key();
    return a.second->name < b.second->name;
  };
  // The best `limit`, best first: each application found goes up past those it beats,
  // and the one past the limit drops off. Few are shown: no sorting of all that are found.
  std::vector<std::pair<Standing, const Application*>> found;
  for (const Application& application : applications) {
    std::optional<Standing> best;
    for (std::size_t i = 0; i < application.names.size(); ++i) {
      const auto score = FuzzyMatch(typed, application.names[i]);
      if (!score) continue;
      // Use is left at 0 here, as it belongs to the application and not to one of its names; it is
      // filled in once the best name is chosen.
      const Standing standing{score->at_word_starts, i < application.proper_names, !application.secondary, 0,
                              score->score};
      if (!best || standing.Key() > best->Key()) best = standing;
    }
    if (!best) continue;
    // Only a kept line that equals the application's line exactly counts as its use; with none,
    // use stays 0.
    if (const auto use = uses.find(application.line); use != uses.end()) best->use = use->second;
    found.emplace_back(*best, &application);
    // With a limit of 2 and A, C held, a new B that beats C but not A moves up one place to give
    // A, B, C, and C is then dropped. The list is in order before each addition, so the climb can
    // stop at the first one not beaten.
    for (std::size_t at = found.size() - 1; at > 0 && better(found[at], found[at - 1]); --at) {
      std::swap(found[at], found[at - 1]);
    }
    if (found.size() > limit) found.pop_back();
  }
  std::vector<Match> matches;
  for (const auto& [standing, application_found] : found) {
    const Application& application = *application_found;
    matches.push_back({application.name, application.line, false, MatchKind::Application, application.icon});
  }
  return matches;
}

}  // namespace quorvast

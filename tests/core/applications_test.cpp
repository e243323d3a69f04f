/*
 * Checks how applications are collected from desktop entries, shortcuts, registered programs and
 * Store ids, and how a typed text then ranks them. `Entry` and `App` build the smallest values
 * that are offered, and a case changes a field or adds a name to see what that does. The sources
 * hand on the same Application, whose `names` are searched, with the first `proper_names` of them
 * weighing more, and whose `line` goes into the match. `Shown` cuts matches down to their titles,
 * so those comparisons are about order.
 */
#include "command/applications.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvast {
namespace {

using Strings = std::vector<std::string>;

TEST(ApplicationFoldersTest, TakesTheUsersFolderFirstThenTheSystems) {
  EXPECT_EQ(
      ApplicationFolders("", "", "/home/ann"),
      (Strings{"/home/ann/.local/share/applications", "/usr/local/share/applications", "/usr/share/applications"}));
  // The trailing slashes go; of the list's parts `relative`, the empty one and the second /a are
  // dropped, which leaves /a and /b.
  EXPECT_EQ(ApplicationFolders("/data/", "/a:relative:/b/::/a", "/home/ann"),
            (Strings{"/data/applications", "/a/applications", "/b/applications"}));
  // Without a data folder or a home there is no user's folder to put first.
  EXPECT_EQ(ApplicationFolders("", "/x", ""), Strings{"/x/applications"});
  EXPECT_EQ(DesktopFileId("kde/konsole.desktop"), "kde-konsole.desktop");
}

DesktopEntry Entry(const char* name) {
  DesktopEntry entry;
  entry.type = "Application";
  entry.name = name;
  entry.default_name = name;
  entry.exec = "run";
  return entry;
}

TEST(ApplicationOfEntryTest, OffersOnlyApplicationsToShow) {
  // The desktop asked for is GNOME, so an entry only for KDE is refused; `try_exec_found` is the
  // caller's answer to whether the program that the entry depends on exists.
  const auto Offered = [](const DesktopEntry& entry, bool try_exec_found = true) {
    return ApplicationOfEntry(entry, "/apps/x.desktop", "GNOME", try_exec_found).has_value();
  };
  DesktopEntry entry = Entry("Files");
  EXPECT_TRUE(Offered(entry));
  EXPECT_FALSE(Offered(entry, false));
  // Each refusal starts again from the sound `entry`, so one field alone is to blame.
  DesktopEntry changed = entry;
  changed.type = "Link";
  EXPECT_FALSE(Offered(changed));
  changed = entry;
  changed.no_display = true;
  EXPECT_FALSE(Offered(changed));
  changed = entry;
  changed.hidden = true;
  EXPECT_FALSE(Offered(changed));
  changed = entry;
  changed.exec = "";
  EXPECT_FALSE(Offered(changed));
  changed = entry;
  changed.only_show_in = {"KDE"};
  EXPECT_FALSE(Offered(changed));

  entry.name = "Dateien";
  entry.generic_name = "Dateiverwaltung";
  entry.default_generic_name = "File Manager";
  // `default_name` is still "Files", so the keyword "Files" is a repeat and is left out: five
  // names from six, of which the first two, the name in both languages, are proper.
  entry.keywords = {"folder", "Files"};
  const auto application = ApplicationOfEntry(entry, "/apps/files.desktop", "", true);
  ASSERT_TRUE(application);
  EXPECT_EQ(application->names, (Strings{"Dateien", "Files", "Dateiverwaltung", "File Manager", "folder"}));
  EXPECT_EQ(application->proper_names, 2u);
  EXPECT_EQ(application->line, "/apps/files.desktop");
}

Application App(const std::string& name, const std::string& line, Strings more = {}) {
  Application application;
  application.name = name;
  application.names = {name};
  // Set for the name alone: what `more` adds below is matched as lesser names.
  application.proper_names = 1;
  for (std::string& other : more) application.names.push_back(std::move(other));
  application.line = line;
  return application;
}

Strings Shown(const std::vector<Match>& matches) {
  Strings shown;
  for (const Match& match : matches) shown.push_back(match.shown);
  return shown;
}

TEST(ApplicationMatchesTest, RanksWordStartsThenNamesThenUse) {
  constexpr std::int64_t kNow = 1700000000;
  std::vector<Application> applications = {
      App("Firewall", "/a/firewall.desktop"), App("Firefox", "/a/firefox.desktop", {"Web Browser", "internet"}),
      App("Wifi Radar", "/a/wifi.desktop"),   App("Web Tool", "/a/web.desktop", {"fire"}),
      App("Calculator", "/a/calc.desktop"),
  };
  applications.back().icon = "accessories-calculator";
  Application uninstall = App("Firefox Uninstaller", "/a/uninstall.desktop");
  uninstall.secondary = true;
  applications.push_back(uninstall);

  // Firefox and Firewall both begin a proper name with "fire" and stand in alphabetical order, not
  // in the vector's; the secondary uninstaller follows them, and Web Tool, which has the word only
  // among its lesser names, comes last. Wifi Radar has no "e" and is no match.
  EXPECT_EQ(Shown(ApplicationMatches("fire", applications, {}, kNow, 10)),
            (Strings{"Firefox", "Firewall", "Firefox Uninstaller", "Web Tool"}));
  // Picked often and lately, it rises among its equals, not above a better match.
  const std::vector<KeptLine> kept = {{"/a/firewall.desktop", 3, kNow - 60}};
  // Picked three times, the last a minute before kNow, Firewall passes Firefox; the bound of 3
  // cuts off Web Tool.
  EXPECT_EQ(Shown(ApplicationMatches("fire", applications, kept, kNow, 3)),
            (Strings{"Firewall", "Firefox", "Firefox Uninstaller"}));
  EXPECT_EQ(Shown(ApplicationMatches("wb", applications, {}, kNow, 10)),
            (Strings{"Firefox", "Web Tool"}));  // "Web Browser"'s word starts, then letters anywhere
  EXPECT_TRUE(ApplicationMatches("  ", applications, {}, kNow, 10).empty());
  applications[4].icon = "accessories-calculator";
  // Blanks around the text do not count, whereas a text of blanks alone, above, matches nothing.
  const auto matches = ApplicationMatches(" calc ", applications, {}, kNow, 10);
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0],
            (Match{"Calculator", "/a/calc.desktop", false, MatchKind::Application, "accessories-calculator"}));
}

TEST(ShortcutNameTest, IsTheFileNameWithoutItsExtension) {
  EXPECT_EQ(ShortcutName("Firefox.lnk"), "Firefox");
  EXPECT_EQ(ShortcutName("Visual Studio Code.LNK"), "Visual Studio Code");
  EXPECT_EQ(ShortcutName("Help Site.url"), "Help Site");
  EXPECT_EQ(ShortcutName("desktop.ini"), std::nullopt);
  // Nothing would be left of the name, so there is no shortcut to show.
  EXPECT_EQ(ShortcutName(".lnk"), std::nullopt);
  EXPECT_TRUE(IsSecondaryShortcutName("Uninstall Firefox"));
  EXPECT_TRUE(IsSecondaryShortcutName("GIMP Help"));
  EXPECT_TRUE(IsSecondaryShortcutName("ReadMe"));
  EXPECT_FALSE(IsSecondaryShortcutName("Firefox"));
}

TEST(RegisteredProgramsTest, AreNamedWithoutExeAndOnceEach) {
  std::vector<Application> applications = {App("Firefox", "C:\\PROGRA~1\\Firefox.lnk")};
  // "firefox.exe" gives way to the shortcut; "WINWORD.EXE" keeps its own case and shuts out
  // "winword.exe"; ".exe" stays whole since cutting it would leave no name. The extension goes
  // from the name only, so `line` still says "mspaint.exe".
  AddRegisteredPrograms(applications, {"firefox.exe", "WINWORD.EXE", "winword.exe", "tool", ".exe", "mspaint.exe"});
  std::vector<std::pair<std::string, std::string>> found;
  for (const Application& application : applications) found.emplace_back(application.name, application.line);
  EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"Firefox", "C:\\PROGRA~1\\Firefox.lnk"},
                                                                     {"WINWORD", "WINWORD.EXE"},
                                                                     {"tool", "tool"},
                                                                     {".exe", ".exe"},
                                                                     {"mspaint", "mspaint.exe"}}))
      << "the shortcut of the same name stands for it; each name once, in any case";
  EXPECT_EQ(applications.back().names, Strings{"mspaint"});
  EXPECT_EQ(applications.back().proper_names, 1u);
}

TEST(StoreApplicationsTest, AreTheApplicationIdsOpenedThroughTheAppsFolder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Microsoft.WindowsCalculator_8wekyb3d8bbwe!App",
       "shell:AppsFolder\\Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"},
      {"Microsoft.WindowsStore_8wekyb3d8bbwe!App", "shell:AppsFolder\\Microsoft.WindowsStore_8wekyb3d8bbwe!App"},
      {"C:\\Program Files\\x\\x.exe", ""},                      // a desktop program's path
      {"{6D809377-6AF0-444B-8957-A3773F02200E}\\x!y.exe", ""},  // under a known folder
      {"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\notepad.exe", ""},
      {"Microsoft.AutoGenerated.{923DD477-5846-686B-A659-0FCCD73851A8}", ""},
      {"http://example.org/a!b", ""},
      {"a b!c", ""},  // a line is split at its first space
      {"!App", ""},
      {"Family_hash!", ""},
      {"", ""},
  };
  for (const auto& [parsing_name, line] : cases) {
    std::vector<Application> applications;
    AddStoreApplication(applications, "Calculator", parsing_name);
    if (line.empty()) {
      EXPECT_TRUE(applications.empty()) << parsing_name;
    } else {
      // Compares the whole Application, so the name must also be the one entry of `names` and
      // count as proper.
      EXPECT_EQ(applications, std::vector<Application>{App("Calculator", line)}) << parsing_name;
    }
  }
  std::vector<Application> applications;
  AddStoreApplication(applications, "", "Microsoft.WindowsStore_8wekyb3d8bbwe!App");
  EXPECT_TRUE(applications.empty()) << "a Store application without a name";
}

TEST(ApplicationMatchesTest, ShowsTheGenericNameOfNamesGivenTwice) {
  std::vector<Application> applications = {App("Files", "/a"), App("Files", "/b"), App("Maps", "/c")};
  applications[0].generic_name = "File Manager";
  applications[1].generic_name = "Disk Usage";
  applications[2].generic_name = "Atlas";
  // Maps has a generic name too, but no twin, and keeps its plain name.
  ShowGenericNamesOfTwins(applications);
  EXPECT_EQ(applications[0].name, "Files (File Manager)");
  EXPECT_EQ(applications[1].name, "Files (Disk Usage)");
  EXPECT_EQ(applications[2].name, "Maps");
}

}  // namespace
}  // namespace quorvast

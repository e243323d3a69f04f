#include "command/desktop_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvast {
namespace {

using Strings = std::vector<std::string>;

TEST(LocaleKeysTest, GivesTheLanguagesBestFirst) {
  EXPECT_EQ(LocaleKeys("de_AT.UTF-8@euro"), (Strings{"de_AT@euro", "de_AT", "de@euro", "de"}));
  EXPECT_EQ(LocaleKeys("fr_CA.UTF-8"), (Strings{"fr_CA", "fr"}));
  EXPECT_EQ(LocaleKeys("sr@latin"), (Strings{"sr@latin", "sr"}));
  EXPECT_EQ(LocaleKeys("C"), Strings{});
  EXPECT_EQ(LocaleKeys("POSIX"), Strings{});
  EXPECT_EQ(LocaleKeys(""), Strings{});
  EXPECT_EQ(LocaleKeys("_US"), Strings{});
}

constexpr char kEditor[] =
    "# a comment before the group\n"
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Text Editor\n"
    "Name[de]=Texteditor\n"
    "Name[de_AT]=Textbearbeitung\n"
    "Name[fr]=\xC3\x89"
    "diteur de texte\n"
    "GenericName=Editor\n"
    "GenericName[de]=Bearbeiter\n"
    "Keywords=text;plain\\;text;\n"
    "Keywords[de]=Notiz;\n"
    "Exec = gedit --new-window %U\n"
    "Name=A second name, not taken\n"
    "Icon=org.gnome.gedit\n"
    "Path=/srv/work\\sfolder\n"
    "Terminal=true\n"
    "OnlyShowIn=GNOME;Unity;\n"
    "\n"
    "[Desktop Action new]\n"
    "Name=New Window\n"
    "Exec=gedit --other\n";

TEST(DesktopEntryTest, ReadsTheEntrysGroupInTheUsersLanguage) {
  const auto entry = ReadDesktopEntry(kEditor, LocaleKeys("de_AT.UTF-8"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->type, "Application");
  EXPECT_EQ(entry->name, "Textbearbeitung");  // de_AT before de
  EXPECT_EQ(entry->default_name, "Text Editor");
  EXPECT_EQ(entry->generic_name, "Bearbeiter");
  EXPECT_EQ(entry->default_generic_name, "Editor");
  EXPECT_EQ(entry->keywords, (Strings{"Notiz", "text", "plain;text"}));
  EXPECT_EQ(entry->exec, "gedit --new-window %U");
  EXPECT_EQ(entry->icon, "org.gnome.gedit");
  EXPECT_EQ(entry->path, "/srv/work folder");
  EXPECT_TRUE(entry->terminal);
  EXPECT_EQ(entry->only_show_in, (Strings{"GNOME", "Unity"}));

  const auto english = ReadDesktopEntry(kEditor, LocaleKeys("C"));
  ASSERT_TRUE(english);
  EXPECT_EQ(english->name, "Text Editor");
  EXPECT_EQ(english->keywords, (Strings{"text", "plain;text"}));
  EXPECT_EQ(ReadDesktopEntry(kEditor, LocaleKeys("fr_FR.UTF-8"))->name,
            "\xC3\x89"
            "diteur de texte");
}

TEST(DesktopEntryTest, RefusesWhatIsNoEntry) {
  const std::string group = "[Desktop Entry]\nType=Application\nName=X\nExec=x\n";
  EXPECT_TRUE(ReadDesktopEntry(group, {}));
  EXPECT_FALSE(ReadDesktopEntry("", {}));
  EXPECT_FALSE(ReadDesktopEntry("Name=X\n" + group, {}));                         // a key before the group
  EXPECT_FALSE(ReadDesktopEntry("[Other]\n" + group, {}));                        // another group first
  EXPECT_FALSE(ReadDesktopEntry(group + std::string("Comment=\0", 9), {}));       // a NUL byte
  EXPECT_FALSE(ReadDesktopEntry(group + "Comment=\xC3\n", {}));                   // not UTF-8
  EXPECT_FALSE(ReadDesktopEntry(group + "Comment=\xED\xA0\x80\n", {}));           // a surrogate
  EXPECT_FALSE(ReadDesktopEntry(group + std::string(kMostEntryBytes, '#'), {}));  // too large

  // A line too long is passed over, the rest read.
  const auto long_line = ReadDesktopEntry(group + "Icon=" + std::string(10000, 'i') + "\nPath=/tmp\n", {});
  ASSERT_TRUE(long_line);
  EXPECT_EQ(long_line->icon, "");
  EXPECT_EQ(long_line->path, "/tmp");
}

TEST(DesktopEntryTest, ShowsOnlyWhereTheEntrySays) {
  DesktopEntry entry;
  EXPECT_TRUE(ShowsOnDesktop(entry, ""));
  entry.only_show_in = {"KDE"};
  EXPECT_FALSE(ShowsOnDesktop(entry, ""));
  EXPECT_FALSE(ShowsOnDesktop(entry, "GNOME"));
  EXPECT_TRUE(ShowsOnDesktop(entry, "ubuntu:KDE"));
  entry.only_show_in = {};
  entry.not_show_in = {"GNOME"};
  EXPECT_FALSE(ShowsOnDesktop(entry, "ubuntu:GNOME"));
  EXPECT_TRUE(ShowsOnDesktop(entry, "XFCE"));
}

struct ExecCase {
  const char* exec;
  std::optional<Strings> arguments;
};

TEST(ExecArgumentsTest, SplitsQuotesAndFillsTheFieldCodes) {
  const ExecValues values{"editor-icon", "Text Editor", "/usr/share/applications/editor.desktop"};
  const ExecCase cases[] = {
      {"gedit %U", Strings{"gedit"}},
      {"gedit --new-window %f %F %u", Strings{"gedit", "--new-window"}},
      {"app %i -x", Strings{"app", "--icon", "editor-icon", "-x"}},
      {"app --name=%c %k", Strings{"app", "--name=Text Editor", "/usr/share/applications/editor.desktop"}},
      {"app 100%%", Strings{"app", "100%"}},
      {"app --file=%f", Strings{"app", "--file="}},
      {"\"/opt/my app/run\" \"a b\" \"\" \"q\\\"uote\" \"\\$HOME\"",
       Strings{"/opt/my app/run", "a b", "", "q\"uote", "$HOME"}},
      {"app  two   spaces ", Strings{"app", "two", "spaces"}},
      {"app %d %D %n %N %v %m", Strings{"app"}},
      {"app %z", std::nullopt},
      {"app %", std::nullopt},
      {"app \"open", std::nullopt},
      {"", std::nullopt},
      {"%f", std::nullopt},
  };
  for (const ExecCase& c : cases) EXPECT_EQ(ExecArguments(c.exec, values), c.arguments) << c.exec;
  EXPECT_EQ(ExecArguments("app %i", {}), Strings{"app"});  // no icon, no argument
}

}  // namespace
}  // namespace quorvast

// The desktop's applications on the real FLTK box: read from a tree of desktop
// entries (the data folders pointed at it), found by their names in the list with
// their kind beside them, and run as the desktop runs them.
#include "command/applications.h"

#include <FL/Fl_Select_Browser.H>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "fltk/match_list_window.h"
#include "posix/desktop_entries.h"
#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

namespace fs = std::filesystem;

// The folders are made first because an ofstream creates none. The stream is a temporary, so it is
// closed when the statement ends and the file is complete before the caller goes on. Binary mode
// lets the zero bytes of one entry through unchanged.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Callers add only the keys that matter to them, each ending in a newline. The group header must
// come first, since keys belong to the group above them.
std::string Entry(const std::string& keys) { return "[Desktop Entry]\nType=Application\n" + keys; }

// The user's data folder and two of the system's, with entries of each sort.
class EntryTree {
 public:
  // Three entries here are meant to be listed: the user's editor, the viewer and the process
  // monitor. Each of the others has one reason to be left out, so a wrong extra name in a test
  // points at the rule that failed.
  EntryTree() {
    Write(user() / "editor.desktop",
          Entry("Name=Text Editor\nName[de]=Texteditor\nExec=recorder --editor %U\nPath=" + work().string() + "\n"));
    // The editor's Path names this folder, and a test checks that the program starts in it, so it
    // has to exist.
    fs::create_directories(work());
    // It has the same file name as the user's entry, which is what makes the user's one hide it;
    // the differing Name shows which was read.
    Write(system(1) / "editor.desktop", Entry("Name=System Editor\nExec=recorder --system\n"));
    // This one lies in a subfolder, so it is found only if the reader goes down into folders.
    Write(system(1) / "kde/viewer.desktop", Entry("Name=Picture Viewer\nExec=recorder --viewer %f %i\nIcon=viewer\n"));
    Write(system(1) / "hidden.desktop", Entry("Name=Hidden Tool\nNoDisplay=true\nExec=recorder\n"));
    Write(system(1) / "gnome.desktop", Entry("Name=Gnome Tool\nOnlyShowIn=GNOME;\nExec=recorder\n"));
    Write(system(1) / "missing.desktop", Entry("Name=Missing Tool\nTryExec=no-such-program-here\nExec=recorder\n"));
    Write(system(2) / "top.desktop", Entry("Name=Process Monitor\nTerminal=true\nExec=recorder --top\n"));
    // The literal is split after \x7f because the E would otherwise be read as another hex digit.
    // The length is passed because a plain C string would end at the first zero byte, after four
    // characters.
    Write(system(2) / "junk.desktop", std::string("\x7f"
                                                  "ELF\0\0\x01[Desktop Entry]\n",
                                                  22));
    // 10 << 20 is 10,485,760 bytes of '#', a comment line after otherwise good keys, so only the
    // size sets this entry apart.
    Write(system(2) / "large.desktop", Entry("Name=Large Tool\nExec=recorder\n") + std::string(10 << 20, '#'));
    Write(system(2) / "long.desktop", Entry("Name=" + std::string(100000, 'L') + "\nExec=recorder\n"));
    Write(system(2) / "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org/\n");
    // The link leads back to the folder that holds it. A reader that followed it without a check
    // would go round again and meet the same entries under longer paths.
    symlink(system(2).c_str(), (system(2) / "loop").c_str());
  }

  fs::path user() const { return root_.path() / "home/applications"; }
  fs::path system(int n) const { return root_.path() / ("system" + std::to_string(n)) / "applications"; }
  fs::path work() const { return root_.path() / "work"; }
  std::string data_home() const { return (root_.path() / "home").string(); }
  // These are the parents of the applications folders, joined by a colon as XDG_DATA_DIRS has
  // them; system1 comes first and so ranks higher.
  std::string data_dirs() const {
    return (root_.path() / "system1").string() + ":" + (root_.path() / "system2").string();
  }

 private:
  TempFolder root_;
};

std::vector<std::string> Names(const std::vector<Application>& applications) {
  std::vector<std::string> names;
  for (const Application& application : applications) names.push_back(application.name);
  return names;
}

TEST(DesktopEntriesTest, ReadsTheTreeAsTheDesktopDoes) {
  const EntryTree tree;
  // The German locale picks Name[de] over Name, and KDE as the desktop rules out the entry with
  // OnlyShowIn=GNOME.
  posix::DesktopSetting setting{ApplicationFolders(tree.data_home(), tree.data_dirs(), "/nonexistent"),
                                LocaleKeys("de_DE.UTF-8"), "KDE", std::getenv("PATH")};
  const std::vector<Application> applications = posix::ReadDesktopApplications(setting);
  // The order is that of the folders, the user's first and then system1 and system2, not the
  // alphabet's. The exact comparison also shows that the looping link lists nothing twice.
  EXPECT_EQ(Names(applications), (std::vector<std::string>{"Texteditor", "Picture Viewer", "Process Monitor"}));
  ASSERT_EQ(applications.size(), 3u);
  EXPECT_EQ(applications[0].line, (tree.user() / "editor.desktop").string()) << "the user's shadows the system's";
  // The translated name comes first and the plain one is kept after it.
  EXPECT_EQ(applications[0].names, (std::vector<std::string>{"Texteditor", "Text Editor"}));

  // The stamp is taken twice with nothing changed, so the difference after the new file can only
  // come from that file.
  const std::uint64_t stamp = posix::DesktopFoldersStamp(setting);
  EXPECT_EQ(posix::DesktopFoldersStamp(setting), stamp);
  Write(tree.system(2) / "new.desktop", Entry("Name=New\nExec=recorder\n"));
  EXPECT_NE(posix::DesktopFoldersStamp(setting), stamp) << "an entry installed";

  // With no files to open, %f leaves no argument at all, while %i becomes two, --icon and the
  // entry's Icon.
  const auto launch = posix::DesktopLaunchOf((tree.system(1) / "kde/viewer.desktop").string(), {});
  ASSERT_TRUE(launch);
  EXPECT_EQ(launch->arguments, (std::vector<std::string>{"recorder", "--viewer", "--icon", "viewer"}));
  // Each word is put in single quotes. A quote inside a word closes them, adds an escaped quote
  // and opens them again, so it's becomes 'it'\''s'.
  EXPECT_EQ(posix::ShellLineOf({{"a b", "it's"}, "/x y", true}), "cd '/x y' && 'a b' 'it'\\''s'");
}

// The box with the tree's applications, in German, on KDE.
class BoxApplications : public BoxTest {
 protected:
  BoxApplications()
      : data_home_("XDG_DATA_HOME", tree_.data_home()),
        data_dirs_("XDG_DATA_DIRS", tree_.data_dirs()),
        language_("LANG", "de_DE.UTF-8"),
        desktop_("XDG_CURRENT_DESKTOP", "KDE"),
        terminal_("TERMINAL", "terminal-recorder") {
    programs().AddRecorder("terminal-recorder");
  }

  // The list's entries, each with its kind's word: "Texteditor|app".
  std::vector<std::string> ListShown() {
    // A hidden list gives an empty result, so tests can check for no list by comparing with
    // nothing.
    std::vector<std::string> shown;
    if (!box().match_list().shown()) return shown;
    const Fl_Select_Browser& list = box().match_list().list();
    const std::vector<MatchKind>& kinds = box().match_list().kinds();
    for (int line = 1; line <= list.size(); ++line) {
      const auto kind = static_cast<std::size_t>(line - 1);
      shown.push_back(std::string(list.text(line)) + "|" +
                      std::string(kind < kinds.size() ? MatchKindLabel(kinds[kind]) : ""));
    }
    return shown;
  }
  bool ListShows(const std::vector<std::string>& entries) {
    return PumpUntil([&] { return ListShown() == entries; });
  }

  // It must stay above the variables: members are built in the order declared, and the first two
  // take their values from the tree.
  EntryTree tree_;
  ScopedVariable data_home_;
  ScopedVariable data_dirs_;
  ScopedVariable language_;
  ScopedVariable desktop_;
  ScopedVariable terminal_;
};

TEST_F(BoxApplications, TypedNamesFindThemAndEnterRunsTheOneTaken) {
  // The letters t, x, e and d stand in that order in Texteditor, with gaps between them.
  Type("txed");
  ASSERT_TRUE(ListShows({"Texteditor|app"})) << "shown: " << testing::PrintToString(ListShown());
  input().Keys({"Down", "Return"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text().empty(); }));
  // The program runs as a process of its own, so its record may come after the box is emptied;
  // reading at once would be a race.
  ASSERT_TRUE(records().WaitForCount(1));
  const Record record = records().Read().front();
  EXPECT_EQ(record.argv, (std::vector<std::string>{"recorder", "--editor"}));
  EXPECT_EQ(record.cwd, tree_.work().string()) << "the entry's Path";
  const std::string line = (tree_.user() / "editor.desktop").string();
  // The history keeps the path of the entry's file, not the name shown or the Exec line.
  EXPECT_EQ(HistoryEntries(), std::vector<std::string>{line}) << "the history can run it again";

  // Up gives the line back, and it runs the application again.
  input().Keys({"Up"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text() == line; }));
  input().Keys({"Escape", "Return"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text().empty(); }));
  ASSERT_TRUE(records().WaitForCount(2));
}

TEST_F(BoxApplications, ATerminalOneRunsInTheTerminal) {
  Type("proc mon");
  ASSERT_TRUE(ListShows({"Process Monitor|app"}));
  input().Keys({"Down", "Return"});
  ASSERT_TRUE(PumpUntil([&] { return box().Text().empty(); }));
  ASSERT_TRUE(records().WaitForCount(1));
  const std::vector<std::string> argv = records().Read().front().argv;
  // This stops the test before argv[6] is read from a shorter list.
  ASSERT_EQ(argv.size(), 7u);
  EXPECT_EQ(argv[0], "terminal-recorder");
  // The whole command is one argument, the last, quoted for a shell. The entry has no Path, so no
  // cd stands in front.
  EXPECT_EQ(argv[6], "'recorder' '--top'");
}

TEST_F(BoxApplications, OneInstalledMeanwhileShowsAtTheNextOpeningOfTheList) {
  Type("gim");
  // The first search finds nothing, which shows that the entry written next was not there before.
  EXPECT_TRUE(ListShown().empty());
  Write(tree_.system(2) / "gimp.desktop", Entry("Name=GNU Image Manipulation Program\nExec=recorder\n"));
  input().Keys({"BackSpace"});
  // Waiting for "gi" makes sure the key was handled before the m is typed, so the same three
  // letters are searched for anew.
  ASSERT_TRUE(PumpUntil([&] { return box().Text() == "gi"; }));
  Type("m");
  ASSERT_TRUE(ListShows({"GNU Image Manipulation Program|app"}));
}

}  // namespace
}  // namespace quorvast::testing_support

// From a key press to the completion list shown, inside one process, on Linux: the
// program's own box (CmdLine on the real FLTK windows, its folders listed on their
// threads as the program lists them), a folder of 10,000 files, a PATH of 3,000
// programs and 2,000 desktop entries, as completion_latency does for the Windows
// program (with the desktop entries on Linux alone).
//   completion_latency_fltk SCRATCH_FOLDER ROUNDS
// The files are a000.txt to j999.txt, the programs w000.run to y999.run (executable) in a
// folder put first on PATH. Each round starts a fresh box (nothing listed yet),
// waits as long as a person takes to start typing once it shows, and types, one key
// at a time, two names into the big folder and two programs' names as the first
// word. Before each name the folder's path is put in at once without its last
// separator, which is typed as its own key: the first of these is the one key that
// waits on the folder being read (it has never been), and is timed apart
// ("unread_ms"); every other key is answered by what was read. Each key is an X
// KeyPress event sent to the box's window through the X server, which the box reads
// as any key; the time runs until the list's window holds that key's matches, has
// drawn them and the server has the drawing. The desktop entries, "App a000" to
// "App b999" in a data folder of their own, each with an icon of its own (a 48-pixel
// PNG in a hicolor theme of the folder's, as the desktop's are), are then found by two
// names typed ("applications_ms"): the list draws the icons of the rows it shows,
// each loaded at its first showing in the round. Prints one line:
//   {"unread_ms": [...], "folder_ms": [...], "programs_ms": [...], "applications_ms": [...]}
// Exit code 1 when a list never shows, 2 bad usage.
#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/Fl_Select_Browser.H>
#include <FL/Fl_Window.H>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "fltk/cmdline_window.h"
#include "fltk/match_list_window.h"
#include "fltk/toolkit.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "windows/cmdline.h"

// After the program's own headers, which Xlib's macros (None) would break.
#include <FL/x.H>

namespace {

constexpr int kFiles = 10000;
constexpr int kPrograms = 3000;
constexpr int kApplications = 2000;
// A person's first key comes no sooner than this after the box appears.
constexpr double kFirstKeyAfterSeconds = 0.25;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The name `number` of a thousand under each letter from `first`, with `extension`.
std::string Numbered(char first, int number, const char* extension) {
  char name[64];
  std::snprintf(name, sizeof name, "%c%03d%s", static_cast<char>(first + number / 1000), number % 1000, extension);
  return name;
}

void MakeFile(const std::string& path, const std::string& text) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return;
  [[maybe_unused]] const auto written = write(file, text.data(), text.size());
  close(file);
}

void MakeEmptyFile(const std::string& path, mode_t mode) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, mode);
  if (file >= 0) close(file);
  chmod(path.c_str(), mode);
}

// A PNG of 48 pixels square, in colours that differ from row to row.
std::string IconPng() {
  constexpr int kSide = 48;
  std::vector<unsigned char> pixels;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      pixels.insert(pixels.end(), {static_cast<unsigned char>(y * 5), static_cast<unsigned char>(x * 5), 0x80, 0xFF});
    }
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = kSide;
  png.height = kSide;
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr) == 0) return {};
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) return {};
  bytes.resize(size);
  return bytes;
}

// A hicolor theme under `data` with the sizes that the desktop's has, and an icon
// "app-NAME" for each entry in its 48-pixel folder.
void MakeIconTheme(const std::string& data, const std::vector<std::string>& names) {
  const std::string theme = data + "/icons/hicolor";
  mkdir((data + "/icons").c_str(), 0755);
  mkdir(theme.c_str(), 0755);
  std::string index = "[Icon Theme]\nName=Hicolor\nDirectories=";
  std::string groups;
  for (const int size : {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    mkdir((theme + "/" + folder).c_str(), 0755);
    mkdir((theme + "/" + folder + "/apps").c_str(), 0755);
    index += folder + "/apps,";
    groups += "[" + folder + "/apps]\nSize=" + std::to_string(size) + "\nType=Threshold\n";
  }
  MakeFile(theme + "/index.theme", index + "\n" + groups);
  const std::string png = IconPng();
  for (const std::string& name : names) MakeFile(theme + "/48x48/apps/app-" + name + ".png", png);
}

// Runs the loop for `seconds`, whatever comes.
void RunFor(double seconds) {
  const auto start = Clock::now();
  while (MsSince(start) < seconds * 1000) Fl::wait(seconds - MsSince(start) / 1000);
}

// A fresh box of the program's own, shown, on the real windows.
class Round {
 public:
  Round(quorvast::fltk::FltkToolkit& toolkit, const std::string& program_folder)
      : settings_(quorvast::SystemFiles(), [program_folder] { return program_folder; }),
        cmdline_(quorvast::ServicesOf(toolkit), settings_, nullptr),
        box_(static_cast<quorvast::fltk::FltkCmdLine&>(cmdline_.view())) {
    box_.Show();
    box_.SetTextEnabled(true);  // the keyboard focus in the box, whatever the window manager did
    RunFor(kFirstKeyAfterSeconds);
  }

  void SetText(const std::string& text) { box_.SetTextCaretAtEnd(text); }

  // Types `key` and returns the milliseconds until the list shows `first` on top,
  // drawn, with the server holding the drawing; negative when it never does.
  double Key(char key, const std::string& first) {
    const auto start = Clock::now();
    Send(key, KeyPress);
    for (;;) {
      if (MsSince(start) > 10000) return -1;
      if (!Shows(first)) {
        Fl::wait(0.001);
        continue;
      }
      // An expose that the server sent meanwhile (a list just mapped) is drawn too.
      XSync(fl_display, False);
      if (XPending(fl_display) == 0) break;
      Fl::check();
    }
    const double ms = MsSince(start);
    Send(key, KeyRelease);
    Fl::check();
    return ms;
  }

 private:
  bool Shows(const std::string& first) const {
    const quorvast::fltk::FltkMatchList& list = box_.match_list();
    if (!list.shown() || list.list().size() < 1 || list.window().damage() != 0) return false;
    const char* top = list.list().text(1);
    return top != nullptr && first == top;
  }

  void Send(char key, int type) {
    XEvent event{};
    XKeyEvent& press = event.xkey;
    press.type = type;
    press.display = fl_display;
    press.window = fl_xid(&box_.window());
    press.root = RootWindow(fl_display, fl_screen);
    press.time = CurrentTime;
    press.same_screen = True;
    const char name[2] = {key, '\0'};
    press.keycode = XKeysymToKeycode(fl_display, XStringToKeysym(key == '/' ? "slash" : name));
    XSendEvent(fl_display, press.window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(fl_display);
  }

  quorvast::Settings settings_;
  quorvast::CmdLine cmdline_;
  quorvast::fltk::FltkCmdLine& box_;
};

// Types `name` one key at a time after `before`; after each key the list's first
// entry is `shown_before` and the name typed so far, filled up with zeros to four
// characters, with `extension`.
bool TypeAndTime(Round& round, const std::string& before, const std::string& name, const char* extension,
                 std::vector<double>& times, const std::string& shown_before = "") {
  round.SetText(before);
  for (std::size_t typed = 1; typed <= name.size(); ++typed) {
    const std::string first = shown_before + name.substr(0, typed) + std::string(4 - typed, '0') + extension;
    const double ms = round.Key(name[typed - 1], first);
    if (ms < 0) {
      std::fprintf(stderr, "completion_latency_fltk: %s never showed %s first\n", name.substr(0, typed).c_str(),
                   first.c_str());
      return false;
    }
    times.push_back(ms);
  }
  return true;
}

// Types `separator` after `folder`: the list then opens with the folder's first file.
bool OpenAndTime(Round& round, const std::string& folder, char separator, std::vector<double>& times) {
  round.SetText(folder);
  const double ms = round.Key(separator, "a000.txt");
  if (ms < 0) {
    std::fprintf(stderr, "completion_latency_fltk: %s%c never showed a000.txt first\n", folder.c_str(), separator);
    return false;
  }
  times.push_back(ms);
  return true;
}

void Print(const char* name, const std::vector<double>& times, bool last) {
  std::printf("\"%s\": [", name);
  for (std::size_t i = 0; i < times.size(); ++i) std::printf("%s%.3f", i ? ", " : "", times[i]);
  std::printf("]%s", last ? "" : ", ");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string scratch = argv[1];
  const int rounds = std::atoi(argv[2]);
  const std::string files = scratch + "/files";
  const std::string programs = scratch + "/programs";
  mkdir(scratch.c_str(), 0755);
  mkdir(files.c_str(), 0755);
  mkdir(programs.c_str(), 0755);
  for (int i = 0; i < kFiles; ++i) MakeEmptyFile(files + "/" + Numbered('a', i, ".txt"), 0644);
  for (int i = 0; i < kPrograms; ++i) MakeEmptyFile(programs + "/" + Numbered('w', i, ".run"), 0755);
  const std::string data = scratch + "/data";
  mkdir(data.c_str(), 0755);
  mkdir((data + "/applications").c_str(), 0755);
  std::vector<std::string> names;
  for (int i = 0; i < kApplications; ++i) {
    const std::string name = Numbered('a', i, "");
    MakeFile(data + "/applications/" + name + ".desktop",
             "[Desktop Entry]\nType=Application\nName=App " + name + "\nExec=true\nIcon=app-" + name + "\n");
    names.push_back(name);
  }
  MakeIconTheme(data, names);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_DATA_DIRS", (scratch + "/no-data").c_str(), 1);
  const char* path = std::getenv("PATH");
  setenv("PATH", (programs + ":" + (path != nullptr ? path : "")).c_str(), 1);

  quorvast::fltk::FltkToolkit toolkit;
  std::vector<double> unread_ms;
  std::vector<double> folder_ms;
  std::vector<double> programs_ms;
  std::vector<double> applications_ms;
  for (int i = 0; i < rounds; ++i) {
    Round round(toolkit, scratch);
    bool unread = true;  // the folder, for the first name of the round
    for (const char* name : {"c123", "h456"}) {
      if (!OpenAndTime(round, files, '/', unread ? unread_ms : folder_ms) ||
          !TypeAndTime(round, files + "/", name, ".txt", folder_ms)) {
        return 1;
      }
      unread = false;
    }
    for (const char* name : {"y123", "w456"}) {
      if (!TypeAndTime(round, "", name, ".run", programs_ms)) return 1;
    }
    for (const char* name : {"b123", "a456"}) {
      if (!TypeAndTime(round, "", name, "", applications_ms, "App ")) return 1;
    }
  }
  std::printf("{");
  Print("unread_ms", unread_ms, false);
  Print("folder_ms", folder_ms, false);
  Print("programs_ms", programs_ms, false);
  Print("applications_ms", applications_ms, true);
  std::printf("}\n");
  return 0;
}

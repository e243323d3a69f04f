// Starts a program and times, from the X server's side, how long it takes until its
// window is on the screen: mapped and viewable, first drawn into (the Damage
// extension's first report), and painted: drawn into for the last time before a quiet
// spell (150 ms unless told), when what shows is what the program meant to show; the
// first report alone may be the server filling the background. At the first report it
// also reads what the window's process has done so far, from /proc: its CPU time (all
// its threads, to the nanosecond) and its page faults, which other load on the machine
// moves much less than the clock. Prints one line of JSON:
//   {"viewable_ms": 123.4, "first_paint_ms": 123.5, "painted_ms": 130.2,
//    "first_paint_cpu_ms": 41.3, "first_paint_faults": 5210, "first_paint_major_faults": 0,
//    "pid": 4567, "pgid": 4560, "window": 12345, "width": 250, "height": 22}
// Times count from just before the program is started. pid is the process that owns
// the window's X connection (X-Resource extension), so it is right also when the
// program was started through a script (under Wine: the Windows program's own
// process). The program runs on in a process group of its own (pgid), its output
// thrown away; the caller ends it. The process figures are -1 when /proc could not be
// read.
// Usage: x_watch --class NAME [--timeout SECONDS] [--quiet MS] [--trace] -- COMMAND [ARGS...]
// NAME matches either part of WM_CLASS, ignoring case. Exit codes: 0 measured,
// 1 the window did not show in time (the pgid is printed all the same), 2 bad usage
// or no display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Windows may go away between an event and our request about them: not fatal.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// What a process has done so far, from /proc.
struct ProcessWork {
  double cpu_ms = -1;  // on the CPU, summed over its threads still alive
  long faults = -1;    // page faults, minor and major, of the whole process
  long major_faults = -1;
};

// Fields 10 (minflt) and 12 (majflt) of /proc/PID/stat, counted after the command
// name, which may hold spaces and parentheses.
bool ReadFaults(pid_t pid, ProcessWork& work) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = close + 2; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += line[i];
    }
  }
  // fields[0] is field 3 (the state).
  if (fields.size() < 10) return false;
  work.faults = std::atol(fields[7].c_str()) + std::atol(fields[9].c_str());
  work.major_faults = std::atol(fields[9].c_str());
  return true;
}

// The first field of /proc/PID/task/TID/schedstat, nanoseconds on the CPU, summed.
bool ReadCpu(pid_t pid, ProcessWork& work) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* folder = opendir(tasks.c_str());
  if (folder == nullptr) return false;
  double total_ns = 0;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
    double ns = 0;
    if (schedstat >> ns) total_ns += ns;  // a thread that ended meanwhile adds nothing
  }
  closedir(folder);
  work.cpu_ms = total_ns / 1e6;
  return true;
}

ProcessWork ReadProcessWork(pid_t pid) {
  ProcessWork work;
  if (pid <= 0 || !ReadFaults(pid, work) || !ReadCpu(pid, work)) return {};
  return work;
}

struct Options {
  std::string class_name;
  double timeout_s = 60;
  double quiet_ms = 150;
  bool trace = false;
  std::vector<char*> command;  // null-terminated for execvp
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--class" && i + 1 < argc) {
      options.class_name = Lower(argv[++i]);
    } else if (arg == "--timeout" && i + 1 < argc) {
      options.timeout_s = std::atof(argv[++i]);
    } else if (arg == "--quiet" && i + 1 < argc) {
      options.quiet_ms = std::atof(argv[++i]);
    } else if (arg == "--trace") {
      options.trace = true;
    } else {
      return std::nullopt;
    }
  }
  if (i >= argc || options.class_name.empty()) return std::nullopt;
  for (; i < argc; ++i) options.command.push_back(argv[i]);
  options.command.push_back(nullptr);
  return options;
}

class Watch {
 public:
  Watch(Display* display, Options options) : display_(display), options_(std::move(options)) {
    XDamageQueryExtension(display_, &damage_event_, &damage_error_);
    root_ = DefaultRootWindow(display_);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    XSync(display_, False);
  }

  // Starts the command in a process group of its own; false when fork failed.
  bool Start() {
    started_ms_ = NowMs();
    child_ = fork();
    if (child_ < 0) return false;
    if (child_ == 0) {
      setpgid(0, 0);
      // The program's output would keep the caller's pipe open after we end.
      const int nothing = open("/dev/null", O_RDWR);
      for (const int stream : {0, 1, 2}) dup2(nothing, stream);
      execvp(options_.command[0], options_.command.data());
      _exit(127);
    }
    setpgid(child_, child_);
    return true;
  }

  // Handles events until the target has been drawn and then left alone for the quiet
  // time, or the time is up.
  bool Run() {
    const double deadline = started_ms_ + options_.timeout_s * 1e3;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Handle(event);
      }
      const double now = NowMs();
      if (last_paint_ms_ && now - *last_paint_ms_ >= options_.quiet_ms) return true;
      if (now >= deadline) return false;
      const double wake = last_paint_ms_ ? std::min(deadline, *last_paint_ms_ + options_.quiet_ms) : deadline;
      poll(&connection, 1, static_cast<int>(wake - now) + 1);
    }
  }

  void Print() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, target_, &attributes);
    std::printf(
        "{\"viewable_ms\": %.2f, \"first_paint_ms\": %.2f, \"painted_ms\": %.2f, \"first_paint_cpu_ms\": %.3f, "
        "\"first_paint_faults\": %ld, \"first_paint_major_faults\": %ld, \"pid\": %ld, \"pgid\": %d, "
        "\"window\": %lu, \"width\": %d, \"height\": %d}\n",
        *viewable_ms_ - started_ms_, *first_paint_ms_ - started_ms_, *last_paint_ms_ - started_ms_,
        first_paint_work_.cpu_ms, first_paint_work_.faults, first_paint_work_.major_faults, owner_, child_, target_,
        attributes.width, attributes.height);
  }

  pid_t child() const { return child_; }

 private:
  void Trace(const char* what, Window window) const {
    if (options_.trace) std::fprintf(stderr, "%9.2f ms  %-10s 0x%lx\n", NowMs() - started_ms_, what, window);
  }

  void Handle(const XEvent& event) {
    switch (event.type) {
      case CreateNotify:
        Trace("create", event.xcreatewindow.window);
        Follow(event.xcreatewindow.window);
        break;
      case ReparentNotify:
        Trace("reparent", event.xreparent.window);
        Follow(event.xreparent.window);
        break;
      case MapNotify:
        Trace("map", event.xmap.window);
        CheckViewable();
        break;
      case PropertyNotify:
        if (event.xproperty.atom == XA_WM_CLASS) Consider(event.xproperty.window);
        break;
      case Expose: Trace("expose", event.xexpose.window); break;
      default:
        if (event.type == damage_event_ + XDamageNotify) {
          const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
          Trace("damage", damage.drawable);
          XDamageSubtract(display_, damage.damage, None, None);
          if (target_ && damage.drawable == target_) {
            last_paint_ms_ = NowMs();
            if (!first_paint_ms_) {
              first_paint_ms_ = last_paint_ms_;
              first_paint_work_ = ReadProcessWork(static_cast<pid_t>(owner_));
            }
          }
        }
    }
  }

  // Watches a new window, and every window already inside it, for its class and map.
  void Follow(Window window) {
    if (target_ || !followed_.insert(window).second) return;
    XSelectInput(display_, window, StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask | ExposureMask);
    Consider(window);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0) {
      for (unsigned int i = 0; i < count; ++i) Follow(children[i]);
      XFree(children);
    }
  }

  // A window of the class: a candidate until one of them is viewable (a program may
  // have hidden windows of the same class, which X sees as 1x1 and never mapped).
  void Consider(Window window) {
    if (target_ || candidates_.count(window) != 0 || !Matches(window)) return;
    Trace("candidate", window);
    // Made before the map, so that the first drawing after it is reported.
    candidates_.emplace(window, XDamageCreate(display_, window, XDamageReportNonEmpty));
    CheckViewable();
  }

  bool Matches(Window window) const {
    XClassHint hint{};
    if (XGetClassHint(display_, window, &hint) == 0) return false;
    const std::string name = hint.res_name ? Lower(hint.res_name) : "";
    const std::string klass = hint.res_class ? Lower(hint.res_class) : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name == options_.class_name || klass == options_.class_name;
  }

  // A managed window is viewable only once its frame is mapped too.
  void CheckViewable() {
    for (const auto& [window, damage] : candidates_) {
      XWindowAttributes attributes{};
      if (target_ || XGetWindowAttributes(display_, window, &attributes) == 0) continue;
      if (attributes.map_state != IsViewable || attributes.width <= 1 || attributes.height <= 1) continue;
      target_ = window;
      viewable_ms_ = NowMs();
      // Asked now, so that the process's figures can be read at the first drawing.
      owner_ = OwnerPid(target_);
      Trace("viewable", window);
    }
  }

  long OwnerPid(Window window) const {
    XResClientIdSpec wanted{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    long pid = -1;
    if (XResQueryClientIds(display_, 1, &wanted, &count, &values) == Success) {
      for (long i = 0; i < count; ++i) {
        if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID) pid = XResGetClientPid(&values[i]);
      }
      XResClientIdsDestroy(count, values);
    }
    return pid;
  }

  Display* display_;
  Options options_;
  Window root_ = 0;
  int damage_event_ = 0;
  int damage_error_ = 0;
  std::set<Window> followed_;
  std::map<Window, Damage> candidates_;
  Window target_ = 0;
  long owner_ = -1;
  pid_t child_ = -1;
  double started_ms_ = 0;
  std::optional<double> viewable_ms_;
  std::optional<double> first_paint_ms_;
  std::optional<double> last_paint_ms_;
  ProcessWork first_paint_work_;
};

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: x_watch --class NAME [--timeout SECONDS] [--quiet MS] [--trace] -- COMMAND [ARGS...]\n");
    return 2;
  }
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "x_watch: cannot open the display\n");
    return 2;
  }
  int event_base = 0;
  int error_base = 0;
  int major = 1;
  int minor = 2;
  if (!XDamageQueryExtension(display.get(), &event_base, &error_base) ||
      !XResQueryVersion(display.get(), &major, &minor)) {
    std::fprintf(stderr, "x_watch: the display lacks the Damage or X-Resource extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  Watch watch(display.get(), *options);
  if (!watch.Start()) return 2;
  if (!watch.Run()) {
    std::fprintf(stderr, "x_watch: no window of class %s showed in time\n", options->class_name.c_str());
    std::printf("{\"pgid\": %d}\n", watch.child());
    return 1;
  }
  watch.Print();
  return 0;
}

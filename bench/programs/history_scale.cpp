// The history window at scale, measured inside one process: the program's own
// history (through the box's CmdLine and History, on the real windows), or the
// floor's, a bare list box that gets the same lines straight from the Windows API.
// Each run is a fresh process, so that memory freed by an earlier run is not reused.
//   history_scale quorvast|floor ENTRIES
// The window is made with one line first; then ENTRIES lines are appended to it,
// hidden as the program keeps it. Before and after the appends it prints a
// checkpoint line and waits for one line on its input (see Checkpoint), so that the
// caller can sample the process from the Linux side. Finally it prints one line:
//   {"subject", "entries", "append_us" (mean, hidden), "shown_append_us" (mean of a
//    hundred more with the window shown), "private_per_entry" (bytes), "show_ms",
//    "recall_ms"}
// show_ms: showing the filled window until it has painted; recall_ms: a double-click
// on the last entry until it is in the box. Exit code 1 when a step fails, 2 bad usage.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "floor_history.h"
#include "measuring.h"
#include "platform/files.h"
#include "settings/settings.h"
#include "win32/cmdline_window.h"
#include "win32/history_window.h"
#include "win32/message_loop.h"
#include "win32/text.h"
#include "win32/toolkit.h"
#include "windows/cmdline.h"

namespace {

// Tells the caller that a memory sample may be taken now from outside (the Linux
// side of this process) and waits for its go-ahead: one line on the standard input.
// Without a caller (input at its end) it goes on at once. Returns the private bytes.
double Checkpoint(const char* name) {
  const auto private_bytes = static_cast<double>(bench::CommittedPrivateBytes(GetCurrentProcess()));
  std::printf("{\"checkpoint\": \"%s\", \"private_bytes\": %.0f}\n", name, private_bytes);
  std::fflush(stdout);
  char line[16];
  (void)std::fgets(line, sizeof line, stdin);
  return private_bytes;
}

// What is measured: a history that takes lines, shows, and recalls one into its box.
class Subject {
 public:
  virtual ~Subject() = default;
  // Makes line 0 and the `entries` lines after it, outside the timing.
  virtual void Prepare(int entries) = 0;
  // Appends line 0, which makes the window: what is measured after it is the entries alone.
  virtual void Create() = 0;
  virtual void AppendAll() = 0;            // lines 1 to `entries`
  virtual void AppendLast(int count) = 0;  // the last `count` of the lines
  virtual HWND window() = 0;
  virtual HWND list() = 0;
  virtual void Show() = 0;
  virtual void Pump() = 0;
  virtual bool BoxHolds(int index) = 0;
};

std::wstring LineOf(int index) {
  wchar_t line[64];
  std::swprintf(line, 64, L"C:\\Tools\\run-%06d.exe --profile bench /q", index);
  return line;
}

class QuorvastSubject final : public Subject {
 public:
  void Prepare(int entries) override {
    for (int i = 0; i <= entries; ++i) lines_.push_back(quorvast::win32::Narrow(LineOf(i)));
  }
  void Create() override { AppendRange(0, 1); }
  void AppendAll() override { AppendRange(1, lines_.size()); }
  void AppendLast(int count) override { AppendRange(lines_.size() - static_cast<std::size_t>(count), lines_.size()); }
  HWND window() override { return view()->hwnd(); }
  HWND list() override { return view()->list1(); }
  void Show() override { cmdline_.history().Show(); }
  void Pump() override {
    while (quorvast::win32::DispatchWaitingMessage(box())) {
    }
  }
  bool BoxHolds(int index) override { return cmdline_.view().Text() == lines_[static_cast<std::size_t>(index)]; }

 private:
  void AppendRange(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) cmdline_.history().AddToHistory(lines_[i]);
  }
  quorvast::win32::HistoryWindow* view() {
    return static_cast<quorvast::win32::HistoryWindow*>(cmdline_.history().view());
  }
  HWND box() { return static_cast<quorvast::win32::CmdLineWindow&>(cmdline_.view()).hwnd(); }

  quorvast::win32::Win32Toolkit toolkit_;
  quorvast::Settings settings_{quorvast::SystemFiles(), [this] { return toolkit_.ProgramDirectory(); }};
  quorvast::CmdLine cmdline_{quorvast::ServicesOf(toolkit_), settings_, [](const quorvast::CmdLine&) {}};
  std::vector<std::string> lines_;
};

class FloorSubject final : public Subject {
 public:
  void Prepare(int entries) override {
    for (int i = 0; i <= entries; ++i) lines_.push_back(LineOf(i));
  }
  void Create() override { AppendRange(0, 1); }
  void AppendAll() override { AppendRange(1, lines_.size()); }
  void AppendLast(int count) override { AppendRange(lines_.size() - static_cast<std::size_t>(count), lines_.size()); }
  HWND window() override { return history_.window(); }
  HWND list() override { return history_.list(); }
  void Show() override { history_.Show(); }
  void Pump() override { history_.Pump(); }
  bool BoxHolds(int index) override { return history_.BoxText() == lines_[static_cast<std::size_t>(index)]; }

 private:
  void AppendRange(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) history_.Append(lines_[i]);
  }

  bench::FloorHistory history_{GetModuleHandleW(nullptr)};
  std::vector<std::wstring> lines_;
};

// A real double-click on entry `index`, scrolled into view first.
void PostDoubleClick(HWND list, int index) {
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  RECT item{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
  const UINT messages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
  for (const UINT message : messages) {
    PostMessageW(list, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
  }
}

int Measure(Subject& subject, const char* name, int entries) {
  // A shown list box repaints at every append: far slower, so fewer of them.
  constexpr int kShownAppends = 100;
  const bench::Stopwatch clock;
  subject.Prepare(entries);
  subject.Create();
  const double private_before = Checkpoint("before");
  const double start = clock.ElapsedMs();
  subject.AppendAll();
  const double appended = clock.ElapsedMs();
  const double private_after = Checkpoint("after");
  if (SendMessageW(subject.list(), LB_GETCOUNT, 0, 0) != entries + 1) return 1;

  const double show_start = clock.ElapsedMs();
  subject.Show();
  RedrawWindow(subject.window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  subject.Pump();
  const double shown = clock.ElapsedMs();

  const int last = entries;
  const double recall_start = clock.ElapsedMs();
  PostDoubleClick(subject.list(), last);
  const double deadline = recall_start + 60000;
  while (!subject.BoxHolds(last)) {
    subject.Pump();
    if (clock.ElapsedMs() > deadline) return 1;
  }
  const double recalled = clock.ElapsedMs();

  const double shown_start = clock.ElapsedMs();
  subject.AppendLast(kShownAppends);
  const double shown_end = clock.ElapsedMs();

  std::printf(
      "{\"subject\": \"%s\", \"entries\": %d, \"append_us\": %.3f, \"shown_append_us\": %.1f, "
      "\"private_per_entry\": %.1f, \"show_ms\": %.2f, \"recall_ms\": %.2f}\n",
      name, entries, (appended - start) * 1e3 / entries, (shown_end - shown_start) * 1e3 / kShownAppends,
      (private_after - private_before) / entries, shown - show_start, recalled - recall_start);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int entries = argc == 3 ? _wtoi(argv[2]) : 0;
  const std::wstring name = argc == 3 ? argv[1] : L"";
  if (entries < 1 || (name != L"quorvast" && name != L"floor")) {
    std::fprintf(stderr, "usage: history_scale quorvast|floor ENTRIES\n");
    return 2;
  }
  std::unique_ptr<Subject> subject;
  if (name == L"quorvast") {
    subject = std::make_unique<QuorvastSubject>();
  } else {
    subject = std::make_unique<FloorSubject>();
  }
  return Measure(*subject, name == L"quorvast" ? "quorvast" : "floor", entries);
}

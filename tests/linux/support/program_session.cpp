#include "support/program_session.h"

#include <fstream>
#include <sstream>

namespace quorvast::testing_support {

ProgramSession::ProgramSession(const XServerOptions& options)
    : server_(options),
      program_(install_.path() / "quorvast"),
      settings_file_(install_.path() / "cmdline.ini"),
      x_(server_.display()),
      input_(server_.display()) {
  std::filesystem::copy_file(BoxProgram(), program_);
  programs_.AddRecorder("recorder");
}

ChildProcess ProgramSession::Start() {
  const char* path = std::getenv("PATH");
  return ChildProcess({program_.string()},
                      {{"DISPLAY", server_.display()},
                       {"XDG_RUNTIME_DIR", runtime_.path().string()},
                       {"QUORVAST_RECORDS", records_.folder().string()},
                       {"PATH", programs_.path().string() + ":" + (path ? path : "/usr/bin:/bin")}});
}

WindowId ProgramSession::WaitForBox(const ChildProcess& copy) {
  WindowId box = 0;
  x_.WaitFor([&] {
    for (const WindowId window : Boxes()) {
      const auto pid = x_.Cardinals(window, "_NET_WM_PID");
      if (!pid.empty() && pid.front() == copy.pid()) box = window;
    }
    return box != 0;
  });
  return box;
}

void ProgramSession::WriteSettings(const std::string& content) const {
  std::ofstream(settings_file_, std::ios::binary) << content;
}

std::string ProgramSession::ReadSettings() const {
  std::ifstream file(settings_file_, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace quorvast::testing_support

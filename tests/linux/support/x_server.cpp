#include "support/x_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "support/x_client.h"

namespace quorvast::testing_support {
namespace {

// Reads the display number that Xvfb writes to the pipe once it accepts clients.
std::string ReadDisplayNumber(int fd, ChildProcess& server) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline && !server.HasEnded()) {
    char c = 0;
    const ssize_t got = read(fd, &c, 1);
    if (got == 1) {
      if (c == '\n') return number;
      number += c;
    } else if (got == 0) {
      break;
    } else {
      std::this_thread::sleep_for(2ms);
    }
  }
  return {};
}

struct ManagerStart {
  const char* name;
  // The shell command that starts it, in a session of its own: those with a session
  // bus leave the bus behind when they end alone, so the whole group is ended. $HOME
  // holds its settings (and i3's configuration file, i3.conf).
  const char* command;
};

constexpr ManagerStart kManagers[] = {
    {"openbox", "openbox --sm-disable"},
    // Without its compositor, whose overlay window would cover every other.
    {"metacity", "metacity --no-composite --sm-disable"},
    {"mutter", "dbus-run-session -- mutter --x11 --replace --sm-disable"},
    {"kwin", "dbus-run-session -- kwin_x11 --replace"},
    // Xfconf, without which it does not manage windows as in a session, needs the bus.
    {"xfwm4", "dbus-run-session -- xfwm4 --compositor=off --sm-client-disable"},
    // With a configuration of its own: without one it runs its first-start wizard.
    {"i3", "i3 -c \"$HOME/i3.conf\""},
};

std::string ManagerCommand(const std::string& name) {
  for (const ManagerStart& manager : kManagers) {
    if (name == manager.name) return manager.command;
  }
  ADD_FAILURE() << "no window manager called " << name;
  return "false";
}

}  // namespace

std::vector<std::string> WindowManagerNames() {
  std::vector<std::string> names;
  for (const ManagerStart& manager : kManagers) names.emplace_back(manager.name);
  return names;
}

XServer::XServer(const XServerOptions& options) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for Xvfb";
    return;
  }
  // Xvfb writes its display number to its descriptor 3, the pipe's write end.
  std::vector<std::string> argv{"sh",        "-c",         "exec Xvfb \"$@\" >/dev/null 2>&1",
                                "Xvfb",      "-displayfd", "3",
                                "-screen",   "0",          "1280x1024x24",
                                "-nolisten", "tcp",        "-noreset"};
  if (options.dpi) {
    argv.push_back("-dpi");
    argv.push_back(std::to_string(*options.dpi));
  }
  server_.emplace(argv, std::map<std::string, std::string>{}, pipe_fds[1]);
  close(pipe_fds[1]);
  const std::string number = ReadDisplayNumber(pipe_fds[0], *server_);
  close(pipe_fds[0]);
  if (number.empty()) {
    ADD_FAILURE() << "Xvfb did not start";
    return;
  }
  display_ = ":" + number;
  XClient client(display_);
  if (!options.xft_dpi.empty()) client.SetResources("Xft.dpi:\t" + options.xft_dpi + "\n");
  if (!options.window_manager) return;
  const std::string window_manager =
      !options.manager.empty() ? options.manager : (options.guards_focus ? "metacity" : "openbox");
  const std::filesystem::path& home = manager_home_.path();
  // The first line tells i3 that the file is in today's format: without it, i3 takes
  // so short a file for an old one and has it converted, bar and status line added.
  std::ofstream(home / "i3.conf") << "# i3 config file (v4)\nfont pango:monospace 8\n";
  std::filesystem::create_directories(home / "runtime");
  std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
  window_manager_.emplace(
      std::vector<std::string>{"setsid", "sh", "-c", "exec " + ManagerCommand(window_manager) + " >/dev/null 2>&1"},
      std::map<std::string, std::string>{{"DISPLAY", display_},
                                         {"HOME", home.string()},
                                         {"XDG_CONFIG_HOME", (home / "config").string()},
                                         {"XDG_CACHE_HOME", (home / "cache").string()},
                                         {"XDG_DATA_HOME", (home / "data").string()},
                                         {"XDG_RUNTIME_DIR", (home / "runtime").string()}});
  // A window manager ignores requests for the focus while it starts: it has started
  // when it answers one.
  const bool ready = client.WaitFor([&] { return client.HasWindowManager(); }) && [&] {
    const WindowId probe = client.CreateWindow();
    return client.WaitFor([&] {
      client.Activate(probe);
      return client.ActiveWindow() == probe;
    });
  }();
  if (!ready) ADD_FAILURE() << window_manager << " did not start on " << display_;
}

void XServer::Kill() {
  if (!server_) return;
  server_->Signal(SIGKILL);
  server_->WaitForExit();
}

XServer::~XServer() {
  if (window_manager_) {
    // setsid made it the leader of a group of its own.
    kill(-window_manager_->pid(), SIGTERM);
    window_manager_->WaitForExit(5s);
    kill(-window_manager_->pid(), SIGKILL);  // what is left of it, such as a session bus
    window_manager_->WaitForExit();
  }
  if (server_) {
    server_->Signal(SIGTERM);
    server_->WaitForExit();
  }
}

}  // namespace quorvast::testing_support

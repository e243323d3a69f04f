#include "support/x_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace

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
  // Metacity without its compositor, whose overlay window would cover every other.
  const std::string window_manager = options.guards_focus ? "metacity" : "openbox";
  window_manager_.emplace(
      std::vector<std::string>{"sh", "-c",
                               "exec " + window_manager + " --sm-disable" +
                                   (options.guards_focus ? " --no-composite" : "") + " >/dev/null 2>&1"},
      std::map<std::string, std::string>{{"DISPLAY", display_}});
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
    window_manager_->Signal(SIGTERM);
    window_manager_->WaitForExit();
  }
  if (server_) {
    server_->Signal(SIGTERM);
    server_->WaitForExit();
  }
}

}  // namespace quorvast::testing_support

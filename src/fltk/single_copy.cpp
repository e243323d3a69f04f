/*
 * Keeps one copy running per user and display with a file lock, and passes later starts to that
 * copy over a Unix socket. Claim takes the lock, then opens the socket and has FLTK's event loop
 * watch it. A later copy, refused the lock, calls ActivateRunningCopy, which sends one request
 * line and waits for the answer. OnRequest reads that line in the first copy, runs the callback
 * and replies. Both sides derive the same file paths from RuntimeFolder and name_.
 */
#include "fltk/single_copy.h"

#include <FL/Fl.H>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace quorvast::fltk {
namespace {

constexpr char kLockEnding[] = ".lock";
constexpr char kSocketEnding[] = ".socket";
constexpr std::string_view kRequest = "activate";
constexpr char kAnswer[] = "ok\n";
constexpr std::size_t kLongestStartupId = 200;
// Room for the longest line that RequestLine makes: 8 for the word, 1 space, 20 digits of a 64-bit
// time, 1 space, 200 of id and the line feed are 231 bytes.
constexpr std::size_t kLongestRequest = 256;
// How long a later copy waits for the first one: it may still be starting.
constexpr auto kConnectPatience = std::chrono::seconds(5);
constexpr auto kConnectRetry = std::chrono::milliseconds(20);
constexpr int kAnswerPatienceMs = 5000;
constexpr int kRequestPatienceMs = 1000;

// The user's runtime folder, or a private folder of the user's in /tmp.
std::optional<std::string> RuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    struct stat info {};
    if (stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) return std::string(runtime);
  }
  const uid_t user = getuid();
  const std::string folder = "/tmp/quorvast-" + std::to_string(user);
  // The result is not looked at, since the folder is often there already; the checks below decide
  // whether it will do.
  mkdir(folder.c_str(), 0700);
  // Someone else's folder, or one others may write into, is no place for the lock.
  struct stat info {};
  // lstat does not follow a symbolic link, so a link fails the folder test. Mode 0700 passes; 0755
  // leaves 055 under the mask and is refused.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user || (info.st_mode & 077) != 0) {
    return std::nullopt;
  }
  return folder;
}

std::optional<sockaddr_un> SocketAddress(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name + kSocketEnding;
  sockaddr_un address{};
  // The path must fit with its closing null, so one exactly as long as sun_path is already too
  // long.
  if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

const sockaddr* AsSocketAddress(const sockaddr_un& address) { return reinterpret_cast<const sockaddr*>(&address); }

// An empty id passes. The cast keeps bytes above 0x7f, as in UTF-8, from counting as negative and
// failing the test where char is signed.
bool IsStartupId(std::string_view id) {
  return id.size() <= kLongestStartupId &&
         std::all_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) > ' ' && c != 0x7f; });
}

// The number that `digits` spells, when it is one that fits.
std::optional<unsigned long> Number(std::string_view digits) {
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be digits: "12a" stops early and gives nothing, as does a number too large
  // for unsigned long.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Reads the peer's request line: it may still be on its way.
std::string ReadRequest(int peer) {
  std::string line;
  while (line.size() < kLongestRequest && line.find('\n') == std::string::npos) {
    pollfd request{peer, POLLIN, 0};
    // The limit holds for each part, not for the whole line. On a timeout, whatever has come so
    // far is returned and left to ParseRequestLine.
    if (poll(&request, 1, kRequestPatienceMs) <= 0) break;
    char part[kLongestRequest];
    const ssize_t got = recv(peer, part, sizeof(part), MSG_DONTWAIT);
    if (got <= 0) break;
    line.append(part, static_cast<std::size_t>(got));
  }
  return line.substr(0, line.find('\n'));
}

}  // namespace

std::string RequestLine(const ActivationRequest& request) {
  std::string line(kRequest);
  line += " " + std::to_string(request.user_time);
  if (IsStartupId(request.startup_id)) line += " " + request.startup_id;
  return line + "\n";
}

// "activate 1234 abc" gives time 1234 and id "abc"; "activate" alone gives the empty request.
ActivationRequest ParseRequestLine(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (line.substr(0, kRequest.size()) != kRequest) return {};
  line.remove_prefix(kRequest.size());
  if (line.empty() || line.front() != ' ') return {};
  line.remove_prefix(1);
  const auto space = line.find(' ');
  const auto time = Number(line.substr(0, space));
  if (!time) return {};
  ActivationRequest request{*time, {}};
  // The id is all that follows the second space, so an id with a space in it fails the test and is
  // dropped, while the time stands.
  if (space != std::string_view::npos && IsStartupId(line.substr(space + 1))) {
    request.startup_id = std::string(line.substr(space + 1));
  }
  return request;
}

unsigned long TimeOfStartupId(std::string_view startup_id) {
  constexpr std::string_view kTime = "_TIME";
  // The last "_TIME" counts, since the rest of an id may contain the same letters:
  // "a_TIME5_TIME1234" gives 1234.
  const auto at = startup_id.rfind(kTime);
  if (at == std::string_view::npos) return 0;
  return Number(startup_id.substr(at + kTime.size())).value_or(0);
}

std::string DisplayIdentity(std::string_view display_name) {
  const auto colon = display_name.rfind(':');
  if (colon == std::string_view::npos) return std::string(display_name);
  std::string_view host = display_name.substr(0, colon);
  std::string_view number = display_name.substr(colon + 1);
  if (host == "unix") host = {};
  number = number.substr(0, number.find('.'));
  return std::string(host) + ":" + std::string(number);
}

// For ":0.1" the name becomes "quorvast-:0", so all screens of one display share a lock.
SingleCopy::SingleCopy(std::string_view display_name) : name_("quorvast-" + DisplayIdentity(display_name)) {
  // A name with a slash would point into another folder.
  std::replace(name_.begin(), name_.end(), '/', '_');
}

SingleCopy::~SingleCopy() {
  // FLTK holds the descriptor and `this`, so it must let go of both before the members are
  // destroyed.
  if (listener_) Fl::remove_fd(listener_.get());
}

bool SingleCopy::Claim(std::function<void(const ActivationRequest&)> activate) {
  const auto folder = RuntimeFolder();
  if (!folder) return true;
  posix::UniqueFd lock(open((*folder + "/" + name_ + kLockEnding).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock) return true;
  // Only EWOULDBLOCK means that another copy holds the lock; after any other error the program
  // runs without one.
  if (flock(lock.get(), LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  // The lock lasts as long as this descriptor is open, so it goes when the process ends, however
  // it ends. The file itself stays, and its presence means nothing.
  lock_ = std::move(lock);
  activate_ = std::move(activate);

  const auto address = SocketAddress(*folder, name_);
  if (!address) return true;
  unlink(address->sun_path);  // left by a copy that has ended: the lock says none runs
  posix::UniqueFd listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!listener || bind(listener.get(), AsSocketAddress(*address), sizeof(*address)) != 0 ||
      listen(listener.get(), 8) != 0) {
    return true;
  }
  listener_ = std::move(listener);
  Fl::add_fd(listener_.get(), FL_READ, OnRequest, this);
  return true;
}

void SingleCopy::OnRequest(int listener, void* data) {
  auto& self = *static_cast<SingleCopy*>(data);
  const posix::UniqueFd peer(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
  if (!peer) return;
  const ActivationRequest request = ParseRequestLine(ReadRequest(peer.get()));
  if (self.activate_) self.activate_(request);
  // Sent after the callback, so an answer means that the request has been acted on. MSG_NOSIGNAL
  // keeps a peer that has already gone from raising SIGPIPE here.
  send(peer.get(), kAnswer, sizeof(kAnswer) - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool SingleCopy::ActivateRunningCopy(const ActivationRequest& request) const {
  const auto folder = RuntimeFolder();
  if (!folder) return false;
  const auto address = SocketAddress(*folder, name_);
  if (!address) return false;
  // The first copy takes the lock before it opens the socket: give it the time.
  const auto deadline = std::chrono::steady_clock::now() + kConnectPatience;
  posix::UniqueFd peer;
  while (true) {
    // A new socket for each try, because the state of a socket after a failed connect is not
    // specified.
    peer = posix::UniqueFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!peer) return false;
    if (connect(peer.get(), AsSocketAddress(*address), sizeof(*address)) == 0) break;
    // ENOENT means that there is no socket file yet, ECONNREFUSED that nothing listens on it, as
    // with a file left by an ended copy. Both may pass while the first copy starts; other errors
    // end the wait at once.
    if ((errno != ENOENT && errno != ECONNREFUSED) || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kConnectRetry);
  }
  const std::string line = RequestLine(request);
  if (send(peer.get(), line.data(), line.size(), MSG_NOSIGNAL) < 0) return false;
  pollfd answer{peer.get(), POLLIN, 0};
  if (poll(&answer, 1, kAnswerPatienceMs) <= 0) return false;
  char reply[sizeof(kAnswer)] = {};
  // Any byte counts as an answer; 0 means that the peer closed the connection without one.
  return recv(peer.get(), reply, sizeof(reply), 0) > 0;
}

}  // namespace quorvast::fltk

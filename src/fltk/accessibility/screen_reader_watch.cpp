/*
 * Finds out over D-Bus whether a screen reader is in use, speaking the wire protocol directly on a
 * non-blocking Unix socket. The constructor connects, authenticates, subscribes to property
 * changes and waits for the first answers, all within one deadline. After that ReadChanges takes
 * in whatever has arrived without waiting, and TakeMessages cuts it into messages, matches answers
 * to the serials in asked_, and asks again when a change is signalled. A failure at any stage ends
 * in Drop, after which the last known answer stands.
 */
#include "fltk/accessibility/screen_reader_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace quorvast::fltk {
namespace {

constexpr std::uint8_t kMethodCall = 1;
constexpr std::uint8_t kMethodReturn = 2;
constexpr std::uint8_t kError = 3;
constexpr std::uint8_t kSignal = 4;
// Keeps the bus from starting the launcher just to answer. If it isn't running, the bus replies
// with an error, which TakeMessages counts as a "no".
constexpr std::uint8_t kNoAutoStart = 2;
constexpr std::uint32_t kLongest = 1u << 20;  // far beyond any answer asked for

// The codes D-Bus gives its header fields. The enum is unscoped so that ReadHeader can compare
// them with a raw byte.
enum Field : std::uint8_t {
  kPath = 1,
  kInterface = 2,
  kMember = 3,
  kReplySerial = 5,
  kDestination = 6,
  kSignature = 8
};

constexpr std::string_view kLauncher = "org.a11y.Bus";
constexpr std::string_view kLauncherPath = "/org/a11y/bus";
constexpr std::string_view kProperties = "org.freedesktop.DBus.Properties";
constexpr std::string_view kStatus = "org.a11y.Status";
constexpr std::string_view kAsked[] = {"IsEnabled", "ScreenReaderEnabled"};

// A message in D-Bus's little-endian form.
class Writer {
 public:
  // Padding counts from the start of the buffer, which is also the start of the message. The body
  // begins at a multiple of 8, so the same count is right there too.
  void Align(std::size_t to) {
    while (bytes_.size() % to != 0) bytes_.push_back(0);
  }
  void Byte(std::uint8_t value) { bytes_.push_back(value); }
  void U32(std::uint32_t value) {
    Align(4);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  // The length leaves out the closing zero: "Get" becomes 3, 0, 0, 0, 'G', 'e', 't', 0.
  void String(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
  }
  // Unlike a string, a signature has a one-byte length and so needs no alignment, but can hold at
  // most 255 characters.
  void Signature(std::string_view text) {
    Byte(static_cast<std::uint8_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
  }
  // A header field is a struct, hence the alignment to 8, of a code and a variant; the variant
  // carries its own type signature before the value.
  void StringField(Field code, char type, std::string_view value) {
    Align(8);
    Byte(code);
    Signature(std::string_view(&type, 1));
    if (type == 'g') {
      Signature(value);
    } else {
      String(value);
    }
  }
  // Overwrites four bytes already written, low byte first; `at` must be the place of an earlier
  // U32.
  void Patch(std::size_t at, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_[at++] = static_cast<std::uint8_t>(value >> shift);
  }
  std::size_t size() const { return bytes_.size(); }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Holds views only, so the strings must live until MethodCall has copied them.
struct Call {
  std::string_view destination;
  std::string_view path;
  std::string_view interface;
  std::string_view member;
  std::vector<std::string_view> strings;  // the body: this many strings
  std::uint8_t flags = 0;
};

// The fixed part is 16 bytes: four single bytes, then the body's length at 4, the serial at 8 and
// the fields' length at 12. Both lengths are known only once the parts are written, so they start
// as 0.
std::vector<std::uint8_t> MethodCall(const Call& call, std::uint32_t serial) {
  Writer out;
  out.Byte('l');
  out.Byte(kMethodCall);
  out.Byte(call.flags);
  out.Byte(1);
  out.U32(0);  // the body's length, patched below
  out.U32(serial);
  out.U32(0);  // the header fields' length, patched below
  out.StringField(kPath, 'o', call.path);
  out.StringField(kDestination, 's', call.destination);
  out.StringField(kInterface, 's', call.interface);
  out.StringField(kMember, 's', call.member);
  // One 's' for each string, so two strings give "ss"; a message without a body has no signature
  // field.
  if (!call.strings.empty()) out.StringField(kSignature, 'g', std::string(call.strings.size(), 's'));
  // Measured before the padding, because the fields' length must not include the bytes that align
  // the body.
  out.Patch(12, static_cast<std::uint32_t>(out.size() - 16));
  out.Align(8);
  const std::size_t body = out.size();
  for (std::string_view text : call.strings) out.String(text);
  out.Patch(4, static_cast<std::uint32_t>(out.size() - body));
  return out.Take();
}

// Reads a message of either byte order; every read is checked against the end.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size, bool big_endian)
      : data_(data), size_(size), big_endian_(big_endian) {}

  std::size_t at() const { return at_; }
  // Never moves past the end, which keeps `size_ - at_` in the other reads from wrapping round.
  void Skip(std::size_t to) { at_ = std::min(to, size_); }
  bool Align(std::size_t to) {
    while (at_ % to != 0) {
      if (at_ >= size_) return false;
      ++at_;
    }
    return true;
  }
  std::optional<std::uint8_t> Byte() {
    if (at_ >= size_) return std::nullopt;
    return data_[at_++];
  }
  std::optional<std::uint32_t> U32() {
    if (!Align(4) || size_ - at_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      // The most significant byte is taken first: index 0 in big-endian data, index 3 in
      // little-endian.
      const std::uint32_t byte = data_[at_ + static_cast<std::size_t>(big_endian_ ? i : 3 - i)];
      value = (value << 8) | byte;
    }
    at_ += 4;
    return value;
  }
  // The closing zero must be there as well, hence the extra byte. The view points into the
  // caller's data and is valid only while that stays unchanged.
  std::optional<std::string_view> Text(std::size_t length) {
    if (size_ - at_ < length + 1 || data_[at_ + length] != 0) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length + 1;
    return text;
  }
  std::optional<std::string_view> String() {
    const auto length = U32();
    if (!length || *length > kLongest) return std::nullopt;
    return Text(*length);
  }
  std::optional<std::string_view> Signature() {
    const auto length = Byte();
    if (!length) return std::nullopt;
    return Text(*length);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  bool big_endian_;
  std::size_t at_ = 0;
};

struct Message {
  std::uint8_t type = 0;
  std::uint32_t reply_serial = 0;
  std::string_view interface;
  std::string_view member;
  std::string_view signature;
  std::size_t body = 0;  // where the body starts
};

// The header of the message at the start of `data`; nullopt when it is garbled.
// `length` gets the whole message's length, 0 when not all of it is there yet.
std::optional<Message> ReadHeader(const std::vector<std::uint8_t>& data, std::size_t& length) {
  length = 0;
  Message message;
  // Too short for the fixed part: `length` stays 0, which tells the caller to wait for more. Past
  // this check the fixed part is whole, so the reads below can be dereferenced unchecked.
  if (data.size() < 16) return message;
  if (data[0] != 'l' && data[0] != 'B') return std::nullopt;
  Reader header(data.data(), data.size(), data[0] == 'B');
  header.Byte();
  message.type = *header.Byte();
  header.Byte();
  header.Byte();
  const std::uint32_t body_length = *header.U32();
  header.U32();
  const std::uint32_t fields_length = *header.U32();
  // Without a limit, a garbled length would have the caller gather input for a message that never
  // becomes complete.
  if (body_length > kLongest || fields_length > kLongest) return std::nullopt;
  const std::size_t fields_end = 16 + fields_length;
  // The body starts at the next multiple of 8: 109 bytes of fields end at 125, so it starts at
  // 128.
  message.body = (fields_end + 7) / 8 * 8;
  if (data.size() < message.body + body_length) return message;
  // This reader ends with the fields, so a wrong length inside one cannot reach into the body.
  Reader fields(data.data(), fields_end, data[0] == 'B');
  fields.Skip(16);
  while (fields.at() < fields_end) {
    if (!fields.Align(8)) break;
    const auto code = fields.Byte();
    const auto type = fields.Signature();
    // The value's type must be known to step over it, even for a field that is not kept.
    if (!code || !type || type->size() != 1) return std::nullopt;
    switch ((*type)[0]) {
      case 's':
      case 'o': {
        const auto text = fields.String();
        if (!text) return std::nullopt;
        if (*code == kInterface) message.interface = *text;
        if (*code == kMember) message.member = *text;
        break;
      }
      case 'g': {
        const auto text = fields.Signature();
        if (!text) return std::nullopt;
        if (*code == kSignature) message.signature = *text;
        break;
      }
      case 'u': {
        const auto value = fields.U32();
        if (!value) return std::nullopt;
        if (*code == kReplySerial) message.reply_serial = *value;
        break;
      }
      default: return std::nullopt;  // no header field has another type
    }
  }
  // Set only once every field has been read; at least 16, so it can't be mistaken for the "not all
  // there" 0.
  length = message.body + body_length;
  return message;
}

// The value of a Get's answer: a variant holding a boolean; false for anything else.
bool TrueAnswer(const std::vector<std::uint8_t>& data, const Message& message, std::size_t length) {
  if (message.signature != "v") return false;
  // Ends at this message, since `data` may already hold the start of the next one.
  Reader body(data.data(), length, data[0] == 'B');
  body.Skip(message.body);
  const auto type = body.Signature();
  if (!type || *type != "b") return false;
  // D-Bus sends a boolean as a 32-bit 0 or 1. After the variant's three signature bytes, U32 skips
  // one byte of padding to reach it.
  const auto value = body.U32();
  return value && *value == 1;
}

// D-Bus's escapes in an address value: %XX for a byte.
std::string Unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      const std::string hex(value.substr(i + 1, 2));
      char* end = nullptr;
      const long byte = std::strtol(hex.c_str(), &end, 16);
      // Both characters must have been used: "%2f" becomes '/', while "%2g" is kept as it stands.
      if (end == hex.c_str() + 2) {
        out.push_back(static_cast<char>(byte));
        i += 2;
        continue;
      }
    }
    out.push_back(value[i]);
  }
  return out;
}

// The socket address of one D-Bus address; nullopt for a kind it cannot reach.
std::optional<sockaddr_un> SocketOf(std::string_view address, socklen_t& length) {
  if (address.substr(0, 5) != "unix:") return std::nullopt;
  address.remove_prefix(5);
  // Walks the key=value pairs up to the first path or abstract name: in
  // "unix:guid=12,path=/tmp/bus" the guid is passed over.
  while (!address.empty()) {
    const auto comma = address.find(',');
    const std::string_view pair = address.substr(0, comma);
    address = comma == std::string_view::npos ? std::string_view() : address.substr(comma + 1);
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = pair.substr(0, equals);
    if (key != "path" && key != "abstract") continue;
    const std::string path = Unescaped(pair.substr(equals + 1));
    sockaddr_un socket_address{};
    socket_address.sun_family = AF_UNIX;
    const std::size_t start = key == "abstract" ? 1 : 0;  // an abstract name begins with a 0 byte
    // The strict limit leaves room for a path's closing zero, which the zeroed struct already
    // holds.
    if (path.empty() || start + path.size() >= sizeof socket_address.sun_path) return std::nullopt;
    std::memcpy(socket_address.sun_path + start, path.data(), path.size());
    // Every byte counted here is part of an abstract name, so it gets its leading zero but no
    // closing one. "/tmp/x" counts 6 + 1 bytes, an abstract "x" 1 + 1.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() + (start == 0 ? 1 : 0));
    return socket_address;
  }
  return std::nullopt;
}

// Never negative, because poll would take that as "wait for ever"; 0 makes it look once and
// return.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The time left is worked out anew after each interruption, so signals can't stretch the wait. A
// hang-up or error without the wanted event counts as failure.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  pollfd watched{fd, events, 0};
  for (;;) {
    const int ready = poll(&watched, 1, MillisecondsLeft(deadline));
    if (ready > 0) return (watched.revents & events) != 0;
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace

// Hello has to be the first message on a bus connection. The match is added before the questions,
// so a change made while they are under way is still signalled. The replies to these two calls are
// not in asked_ and are passed over. ReadChanges may drop the connection, so the loop tests the
// socket as well as the open questions.
ScreenReaderWatch::ScreenReaderWatch(std::string_view address, std::chrono::milliseconds limit)
    : deadline_(std::chrono::steady_clock::now() + limit) {
  if (!Connect(address) || !Authenticate()) {
    Drop();
    return;
  }
  if (!Send(MethodCall({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}},
                       ++serial_)) ||
      !Send(MethodCall({"org.freedesktop.DBus",
                        "/org/freedesktop/DBus",
                        "org.freedesktop.DBus",
                        "AddMatch",
                        {"type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
                         "path='/org/a11y/bus'"}},
                       ++serial_))) {
    Drop();
    return;
  }
  AskBoth();
  while (socket_ && !asked_.empty()) {
    if (!WaitFor(socket_.get(), POLLIN, deadline_)) {
      Drop();  // too slow: a bus that hangs now would hang the screen reader's link too
      return;
    }
    ReadChanges();
  }
}

// Tries the ';'-separated addresses in order and keeps the first that connects; those SocketOf
// can't use are skipped. All attempts share the one deadline.
bool ScreenReaderWatch::Connect(std::string_view address) {
  while (!address.empty()) {
    const auto semicolon = address.find(';');
    const std::string_view one = address.substr(0, semicolon);
    address = semicolon == std::string_view::npos ? std::string_view() : address.substr(semicolon + 1);
    socklen_t length = 0;
    const auto socket_address = SocketOf(one, length);
    if (!socket_address) continue;
    posix::UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) return false;
    if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&*socket_address), length) != 0) {
      if (errno != EINPROGRESS && errno != EAGAIN) continue;
      int error = 0;
      socklen_t error_length = sizeof error;
      // Becoming writable only shows that the attempt is over; SO_ERROR tells whether it
      // succeeded.
      if (!WaitFor(fd.get(), POLLOUT, deadline_) ||
          getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &error_length) != 0 || error != 0) {
        continue;
      }
    }
    socket_ = std::move(fd);
    return true;
  }
  return false;
}

// D-Bus's EXTERNAL mechanism: the peer knows the user from the socket.
bool ScreenReaderWatch::Authenticate() {
  // The protocol opens with a zero byte. The explicit length 15 keeps it, where a plain C string
  // would end at once.
  std::string request("\0AUTH EXTERNAL ", 15);
  // The user id goes as the hex of its decimal digits: 1000 becomes "31303030".
  for (const char digit : std::to_string(getuid())) {
    static constexpr char kHex[] = "0123456789abcdef";
    request.push_back(kHex[static_cast<unsigned char>(digit) >> 4]);
    request.push_back(kHex[static_cast<unsigned char>(digit) & 15]);
  }
  request += "\r\n";
  if (!Send(std::vector<std::uint8_t>(request.begin(), request.end()))) return false;
  std::string line;
  // The reply may come in pieces, so it is gathered until the line ends; the limit stops a peer
  // that never ends it.
  while (line.size() < 512 && line.find("\r\n") == std::string::npos) {
    if (!WaitFor(socket_.get(), POLLIN, deadline_)) return false;
    char buffer[256];
    const ssize_t got = recv(socket_.get(), buffer, sizeof buffer, 0);
    if (got <= 0) {
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      return false;
    }
    line.append(buffer, static_cast<std::size_t>(got));
  }
  if (line.rfind("OK ", 0) != 0) return false;
  const std::string begin = "BEGIN\r\n";
  // After BEGIN both sides switch from text lines to binary messages, so this must come before any
  // MethodCall.
  return Send(std::vector<std::uint8_t>(begin.begin(), begin.end()));
}

void ScreenReaderWatch::AskBoth() {
  // Forgets questions still open, so a late answer to one no longer matches and can't count
  // towards the new round.
  asked_.clear();
  for (std::string_view property : kAsked) {
    if (!Send(
            MethodCall({kLauncher, kLauncherPath, kProperties, "Get", {kStatus, property}, kNoAutoStart}, ++serial_))) {
      Drop();
      return;
    }
    asked_.push_back(serial_);
  }
  screen_reader_ = false;
  any_true_ = false;
}

// Repeats until all is written, since a socket may take only part. MSG_NOSIGNAL turns a closed
// peer into an error instead of a SIGPIPE. Once the deadline has passed, a full socket fails at
// once rather than waiting.
bool ScreenReaderWatch::Send(const std::vector<std::uint8_t>& message) {
  std::size_t sent = 0;
  while (sent < message.size()) {
    const ssize_t wrote = send(socket_.get(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (wrote > 0) {
      sent += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && errno == EAGAIN && WaitFor(socket_.get(), POLLOUT, deadline_)) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// Reads until the socket is empty, then handles the whole messages; a partial one stays in input_
// for the next call. When the peer has closed or reading fails, the connection is dropped along
// with unread input. The result is the last settled answer.
bool ScreenReaderWatch::ReadChanges() {
  if (!socket_) return screen_reader_;
  for (;;) {
    std::uint8_t buffer[4096];
    const ssize_t got = recv(socket_.get(), buffer, sizeof buffer, 0);
    if (got > 0) {
      input_.insert(input_.end(), buffer, buffer + got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got == 0 || errno != EAGAIN) {
      Drop();
      return screen_reader_;
    }
    break;
  }
  if (!TakeMessages()) Drop();
  return screen_reader_;
}

bool ScreenReaderWatch::TakeMessages() {
  for (;;) {
    std::size_t length = 0;
    const auto message = ReadHeader(input_, length);
    if (!message) return false;
    if (length == 0) return true;
    // An error settles a question too, as not true; otherwise the constructor would wait for it
    // until the deadline.
    if (message->type == kMethodReturn || message->type == kError) {
      for (auto asked = asked_.begin(); asked != asked_.end(); ++asked) {
        if (*asked != message->reply_serial) continue;
        asked_.erase(asked);
        any_true_ = any_true_ || (message->type == kMethodReturn && TrueAnswer(input_, *message, length));
        // The answer changes only when both replies are in, and one "yes" is enough: false for
        // IsEnabled and true for ScreenReaderEnabled give true.
        if (asked_.empty()) screen_reader_ = any_true_;
        break;
      }
    } else if (message->type == kSignal && message->interface == kProperties &&
               message->member == "PropertiesChanged") {
      // Asked again rather than read from the signal: the launcher's answer is the same
      // either way, and the question is the one already understood.
      const bool was = screen_reader_;
      AskBoth();
      // AskBoth clears the answer; the old one is put back so that ReadChanges doesn't report
      // false until the new replies arrive.
      screen_reader_ = was;
      // A failed send has dropped the connection and emptied input_, so the erase below would run
      // past its end.
      if (!socket_) return true;
    }
    // Brings the next message to the front, where ReadHeader expects it. The views in `message`
    // point into input_ and must not be used after this.
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(length));
  }
}

// Leaves screen_reader_ alone: with no socket, ReadChanges keeps returning it.
void ScreenReaderWatch::Drop() {
  socket_.Reset();
  asked_.clear();
  input_.clear();
}

}  // namespace quorvast::fltk

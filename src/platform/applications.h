// The applications installed on the desktop, which the completion list offers by
// the names the desktop shows for them. The edition reads them off the window's
// thread; the core matches and ranks them (command/applications.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvast {

struct Application {
  std::string name;          // as the desktop shows it, in the user's language
  std::string generic_name;  // what kind of program it is ("Web Browser"); may be empty
  // What a typed text is matched against: the names proper first (the name, its
  // English form), `proper_names` of them, then the generic names and the keywords.
  std::vector<std::string> names;
  std::size_t proper_names = 0;
  std::string line;        // what the box runs to start it, which the kept lines keep
  std::string icon;        // the icon's name or file, as the desktop gives it
  bool secondary = false;  // an uninstaller or a help: below the application itself
  bool operator==(const Application&) const = default;
};

// What asked for the applications, and gets them on the window's thread.
class ApplicationsReceiver {
 public:
  virtual void OnApplications(std::vector<Application> applications) = 0;

 protected:
  ~ApplicationsReceiver() = default;
};

class ApplicationSource {
 public:
  virtual ~ApplicationSource() = default;
  // Reads the applications installed off the window's thread, and hands them to
  // `receiver` on it, never inside this call; nothing when their folders have not
  // changed since the last read that was handed over. A read still going on is
  // not begun again.
  virtual void Read(ApplicationsReceiver& receiver) = 0;
  // `receiver` gets nothing more.
  virtual void Forget(const ApplicationsReceiver& receiver) = 0;
};

}  // namespace quorvast

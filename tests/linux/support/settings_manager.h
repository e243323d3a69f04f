// An XSETTINGS manager on the test's X server, as a desktop's settings daemon runs one:
// it owns the screen's settings selection and gives one string setting, while it lives.
#pragma once

#include <string>

namespace quorvast::testing_support {

class SettingsManager {
 public:
  SettingsManager(const std::string& name, const std::string& value);
  SettingsManager(const SettingsManager&) = delete;
  SettingsManager& operator=(const SettingsManager&) = delete;
  ~SettingsManager();
  bool running() const { return display_ != nullptr; }

 private:
  void* display_;  // the manager's own connection
};

}  // namespace quorvast::testing_support

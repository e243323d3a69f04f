// Where the program and the user's own folders are. Paths are UTF-8.
#pragma once

#include <string>

namespace quorvast {

class Folders {
 public:
  // The folder that holds the running program.
  virtual std::string ProgramDirectory() const = 0;
  // The user's own folder for the program's settings, whether or not it exists yet;
  // empty when the system does not say where the user's folders are.
  virtual std::string UserSettingsDirectory() const = 0;
  // The user's own folder for what the program keeps of its use (the lines run),
  // when its settings are in the user's folder: whether or not it exists yet; the
  // settings' own folder where the system keeps no such things apart. Empty when the
  // system does not say where the user's folders are.
  virtual std::string UserStateDirectory() const = 0;

 protected:
  ~Folders() = default;
};

}  // namespace quorvast

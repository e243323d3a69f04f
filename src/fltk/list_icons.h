// The applications' icons of the completion list: found in the user's icon theme
// (named by the XSETTINGS manager, else GTK's settings file, else none: hicolor), each
// loaded when a row first shows it, scaled to the row, and kept for the next rows.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "command/icon_theme.h"
#include "posix/icon_files.h"

class Fl_Image;

namespace quorvast::fltk {

class ListIcons {
 public:
  // Icons for a list at `dpi`: of `side` pixels, looked for at the theme's scale of that
  // resolution (2 from 192 dots per inch on).
  explicit ListIcons(int dpi);
  ListIcons(const ListIcons&) = delete;
  ListIcons& operator=(const ListIcons&) = delete;
  ~ListIcons();

  // The icon `icon` (a name or an absolute path) at most `side` pixels wide and high;
  // null when it is not found, or its file is no image that the box draws.
  Fl_Image* Icon(const std::string& icon, int side);
  // Forgets what the look-ups read of the themes that changed since, and the icons
  // they did not find, so that an icon or theme installed since is found at the next
  // look-up; the icons loaded stay.
  void ForgetLookUps();

 private:
  std::unique_ptr<Fl_Image> Load(const std::string& icon, int side);

  int scale_;
  posix::PosixIconFiles files_;
  std::optional<IconFinder> finder_;                                        // made at the first icon asked for
  std::map<std::pair<std::string, int>, std::unique_ptr<Fl_Image>> icons_;  // null: none
};

// The image of an icon file's bytes, scaled to fit in `side` pixels; null for bytes that
// CheckIconImage refuses or that do not decode.
std::unique_ptr<Fl_Image> DecodeIcon(const std::string& bytes, int side);

}  // namespace quorvast::fltk

// The box's popup menu as the platform makes it, and the service that makes it.
// Captions are UTF-8.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace quorvast {

// Where a popup menu opens: at the mouse pointer, or at the box (from the keyboard).
enum class MenuAnchor { Mouse, Box };

struct MenuItemDesign {
  int id = 0;  // 0 for a separator
  std::string_view caption;
};

class PopupMenuView {
 public:
  virtual ~PopupMenuView() = default;
  // Shows the menu on behalf of the box and returns the id of the picked item, or 0
  // when the menu was dismissed. Returns only when the menu has closed.
  virtual int Track(MenuAnchor anchor) = 0;
};

class PopupMenuViews {
 public:
  // The box's menu, for the box that CmdLineViews made; null before there is one.
  virtual std::unique_ptr<PopupMenuView> CreateMenuHolder(std::span<const MenuItemDesign> items) = 0;

 protected:
  ~PopupMenuViews() = default;
};

}  // namespace quorvast

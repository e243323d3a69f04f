// The nodes of the windows that FLTK runs on its own: the popup menu and the modal
// dialogs (the message box, FLTK's colour chooser), read from what FLTK shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fltk/accessibility/module/node.h"

class Fl_Widget;
class Fl_Window;

namespace quorvast::fltk {

class MenuItemNode;

// The open popup menu: its items as children, the highlighted one selected.
class MenuNode final : public Node {
 public:
  MenuNode(const std::vector<std::string>& names, Node& application);
  ~MenuNode() override;
  int ChildCount() const override { return static_cast<int>(items_.size()); }
  Node* Child(int index) const override;
  void AddStates(AtkStateSet* states) const override;
  ScreenArea Area() const override;
  int SelectedIndex() const override { return highlighted_; }

  void set_highlighted(int index) { highlighted_ = index; }
  ScreenArea ItemArea(int index) const;

 private:
  std::vector<std::unique_ptr<MenuItemNode>> items_;
  int highlighted_ = -1;
};

class MenuItemNode final : public Node {
 public:
  MenuItemNode(const std::string& name, int index, MenuNode& menu);
  void AddStates(AtkStateSet* states) const override;
  ScreenArea Area() const override { return menu_.ItemArea(index_); }

 private:
  MenuNode& menu_;
  int index_;
};

// A widget of a dialog: a label, a button, a field or a choice.
class WidgetNode final : public Node {
 public:
  // `focusable`: the user can move to it; `default_button`: Enter presses it.
  WidgetNode(const Fl_Widget& widget, AtkRole role, std::string_view name, Node& dialog, bool focusable,
             bool default_button);
  void AddStates(AtkStateSet* states) const override;
  ScreenArea Area() const override;
  bool Focused() const;

 private:
  const Fl_Widget& widget_;
  bool focusable_;
  bool default_button_;
};

// A modal dialog: an alert (its message its description) or another dialog, named by
// its title, with the widgets a user reads or uses as children.
class DialogNode final : public Node {
 public:
  DialogNode(const Fl_Window& window, bool alert, Node& application);
  ~DialogNode() override;
  int ChildCount() const override { return static_cast<int>(widgets_.size()); }
  Node* Child(int index) const override;
  void AddStates(AtkStateSet* states) const override;
  ScreenArea Area() const override;

  const Fl_Window& window() const { return window_; }
  // The child with the keyboard focus; null when none has it.
  Node* Focused() const;

 private:
  void Add(const Fl_Widget& widget, std::string& message);

  const Fl_Window& window_;
  std::vector<std::unique_ptr<WidgetNode>> widgets_;
};

}  // namespace quorvast::fltk

/*
 * Turns an open popup menu and a running dialog into trees of accessible nodes. A menu's items
 * come from the names it is given and their places from FLTK's menu window, while a dialog's
 * children are gathered once, at construction, by walking its widgets. States, areas and focus are
 * read from FLTK at each request, so the dialog nodes refer to live widgets and must not be asked
 * once those are destroyed. The module sets the highlighted item and compares the focused child
 * between looks to decide what to announce.
 */
#include "fltk/accessibility/module/dialog_nodes.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Valuator.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Window.H>

#include <algorithm>

#include "fltk/accessibility/notifier.h"

namespace quorvast::fltk {
namespace {

// FLTK's menu window while it is open: it holds the pointer.
const Fl_Window* MenuWindow() {
  const Fl_Window* grab = Fl::grab();
  // Other windows can hold the grab too, so it counts only when it is a menu's.
  return grab && grab->menu_window() ? grab : nullptr;
}

std::string LabelOf(const Fl_Widget& widget) {
  const char* label = widget.label();
  return label ? label : "";
}

}  // namespace

MenuNode::MenuNode(const std::vector<std::string>& names, Node& application)
    : Node(AtkKind::List, ATK_ROLE_POPUP_MENU, "", &application) {
  for (std::size_t index = 0; index < names.size(); ++index) {
    // The menu's Node part is complete by now, so an item can take the menu's ATK object as its
    // parent.
    items_.push_back(std::make_unique<MenuItemNode>(names[index], static_cast<int>(index), *this));
  }
}

// Defined here because the header declares MenuNode before MenuItemNode is complete, and
// unique_ptr needs the whole type to delete it.
MenuNode::~MenuNode() = default;

Node* MenuNode::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

void MenuNode::AddStates(AtkStateSet* states) const {
  AddShownStates(states);
  // With no item highlighted the menu itself has the focus; otherwise the item reports it.
  // Module::MenuHighlighted sends its events by the same rule.
  if (highlighted_ < 0) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
}

ScreenArea MenuNode::Area() const {
  const Fl_Window* window = MenuWindow();
  if (!window) return {};
  return {window->x(), window->y(), window->w(), window->h()};
}

// The items share the menu's height.
ScreenArea MenuNode::ItemArea(int index) const {
  ScreenArea area = Area();
  // At least 1, so that an empty menu does not divide by zero.
  const int count = std::max(ChildCount(), 1);
  // Has to come before the height is divided, and multiplies first so that rounding does not add
  // up: with 110 pixels and 4 items, item 3 starts 82 down and is 27 high.
  area.y += area.height * index / count;
  area.height /= count;
  return area;
}

MenuItemNode::MenuItemNode(const std::string& name, int index, MenuNode& menu)
    : Node(AtkKind::Item, ATK_ROLE_MENU_ITEM, name, &menu), menu_(menu), index_(index) {}

void MenuItemNode::AddStates(AtkStateSet* states) const {
  AddShownStates(states);
  atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
  atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (menu_.SelectedIndex() == index_) {
    atk_state_set_add_state(states, ATK_STATE_SELECTED);
    atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  }
}

WidgetNode::WidgetNode(const Fl_Widget& widget, AtkRole role, std::string_view name, Node& dialog, bool focusable,
                       bool default_button)
    : Node(AtkKind::Item, role, name, &dialog),
      widget_(widget),
      focusable_(focusable),
      default_button_(default_button) {}

void WidgetNode::AddStates(AtkStateSet* states) const {
  // visible_r looks at the parents as well, so a widget in a hidden group is not reported as
  // shown.
  if (widget_.visible_r()) AddShownStates(states);
  if (focusable_) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (default_button_) atk_state_set_add_state(states, ATK_STATE_DEFAULT);
  if (Focused()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
}

ScreenArea WidgetNode::Area() const {
  const Fl_Window* window = widget_.window();
  const int left = window ? window->x() : 0;
  const int top = window ? window->y() : 0;
  // FLTK places a widget relative to its window: at 20,60 in a window at 300,200 it is at 320,260
  // on the screen.
  return {left + widget_.x(), top + widget_.y(), widget_.w(), widget_.h()};
}

// A field's own input box has the focus for it.
bool WidgetNode::Focused() const { return focusable_ && widget_.contains(Fl::focus()); }

DialogNode::DialogNode(const Fl_Window& window, bool alert, Node& application)
    : Node(AtkKind::Window, alert ? ATK_ROLE_ALERT : ATK_ROLE_DIALOG, LabelOf(window), &application), window_(window) {
  std::string message;
  // Add fills the children and the message in one pass, both in the order of the widgets in the
  // window.
  for (int index = 0; index < window.children(); ++index) Add(*window.child(index), message);
  if (!message.empty()) atk_object_set_description(atk(), message.c_str());
}

DialogNode::~DialogNode() = default;

// The widgets by what they are to the user; the texts of the labels make the
// dialog's message. Groups are looked into; what shows only a colour is left out.
void DialogNode::Add(const Fl_Widget& widget, std::string& message) {
  // A group gets no node of its own: its widgets become direct children of the dialog, so the list
  // stays flat however deep the groups go.
  if (const Fl_Group* group = const_cast<Fl_Widget&>(widget).as_group()) {
    for (int index = 0; index < group->children(); ++index) Add(*group->child(index), message);
    return;
  }
  const std::string label = LabelOf(widget);
  if (dynamic_cast<const Fl_Button*>(&widget)) {
    // A return button is an Fl_Button as well, so the test above takes both, and this one marks
    // the button that Enter presses.
    const bool default_button = dynamic_cast<const Fl_Return_Button*>(&widget) != nullptr;
    widgets_.push_back(
        std::make_unique<WidgetNode>(widget, ATK_ROLE_PUSH_BUTTON, SpokenCaption(label), *this, true, default_button));
  } else if (dynamic_cast<const Fl_Value_Input*>(&widget) || dynamic_cast<const Fl_Input_*>(&widget)) {
    // Fl_Value_Input is an Fl_Valuator and not an Fl_Input_, so this cast tells a number field
    // from a text field.
    const AtkRole role = dynamic_cast<const Fl_Valuator*>(&widget) ? ATK_ROLE_SPIN_BUTTON : ATK_ROLE_ENTRY;
    widgets_.push_back(std::make_unique<WidgetNode>(widget, role, SpokenCaption(label), *this, true, false));
  } else if (dynamic_cast<const Fl_Choice*>(&widget)) {
    widgets_.push_back(
        std::make_unique<WidgetNode>(widget, ATK_ROLE_COMBO_BOX, SpokenCaption(label), *this, true, false));
  } else if (!label.empty()) {
    widgets_.push_back(std::make_unique<WidgetNode>(widget, ATK_ROLE_LABEL, label, *this, false, false));
    // Labels are joined by line breaks, with none before the first: "A" and "B" give "A\nB".
    // Captions of buttons and fields stay out of the message.
    if (!message.empty()) message += '\n';
    message += label;
  }
}

Node* DialogNode::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return widgets_[static_cast<std::size_t>(index)].get();
}

void DialogNode::AddStates(AtkStateSet* states) const {
  if (window_.visible()) AddShownStates(states);
  atk_state_set_add_state(states, ATK_STATE_MODAL);
  // FLTK's focus may be null, so it is tested before its window is asked for.
  if (Fl::focus() && Fl::focus()->window() == &window_) atk_state_set_add_state(states, ATK_STATE_ACTIVE);
}

ScreenArea DialogNode::Area() const { return {window_.x(), window_.y(), window_.w(), window_.h()}; }

Node* DialogNode::Focused() const {
  // Module::SyncDialog keeps the pointer returned here and announces the focus when it changes to
  // another child.
  for (const auto& widget : widgets_) {
    if (widget->Focused()) return widget.get();
  }
  return nullptr;
}

}  // namespace quorvast::fltk

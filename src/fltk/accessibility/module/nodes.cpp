/*
 * Answers a screen reader's questions by reading the FLTK widgets at the moment of asking, so
 * states, text and areas need no copy here. The nodes form a tree: the application points to
 * windows it does not own, each window owns its content, and a list owns its items. The items are
 * the exception to live reading: their text and place are fixed when Rebuild makes them, so they
 * match the widget only until its entries next change. Widgets must outlive the nodes that hold
 * references to them.
 */
#include "fltk/accessibility/module/nodes.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <algorithm>

namespace quorvast::fltk {
namespace {

// A widget's own position counts from its window's corner, so the window's position is added to
// get screen pixels.
ScreenArea AreaIn(const Fl_Widget& widget) {
  const Fl_Window* window = widget.window();
  const int left = window ? window->x() : 0;
  const int top = window ? window->y() : 0;
  return {left + widget.x(), top + widget.y(), widget.w(), widget.h()};
}

// FLTK counts bytes and ATK counts characters: in "aé", byte offset 3 is character offset 2. A
// negative count becomes 0, since g_utf8_strlen would take it as "up to the closing zero".
int CharactersIn(const char* text, int bytes) {
  return static_cast<int>(g_utf8_strlen(text, static_cast<gssize>(std::max(bytes, 0))));
}

}  // namespace

void AddShownStates(AtkStateSet* states) {
  for (const AtkStateType state : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE, ATK_STATE_SHOWING}) {
    atk_state_set_add_state(states, state);
  }
}

AppNode::AppNode() : Node(AtkKind::Plain, ATK_ROLE_APPLICATION, "Quorvast", nullptr) {}

Node* AppNode::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return windows_[static_cast<std::size_t>(index)];
}

// Keeps a bare pointer, so a window must be removed before its node is destroyed.
int AppNode::Add(Node& window) {
  if (std::find(windows_.begin(), windows_.end(), &window) != windows_.end()) return -1;
  windows_.push_back(&window);
  return ChildCount() - 1;
}

// Windows after the removed one move down: of three, removing index 0 returns 0 and the old index
// 1 becomes 0.
int AppNode::Remove(const Node& window) {
  const auto found = std::find(windows_.begin(), windows_.end(), &window);
  if (found == windows_.end()) return -1;
  const int index = static_cast<int>(found - windows_.begin());
  windows_.erase(found);
  return index;
}

WindowNode::WindowNode(const Fl_Window& window, AtkRole role, std::string_view name, Node& application)
    : Node(AtkKind::Window, role, name, &application), window_(window) {}

bool WindowNode::shown() const { return window_.visible() != 0; }

void WindowNode::AddStates(AtkStateSet* states) const {
  if (shown()) AddShownStates(states);
  const Fl_Widget* focus = Fl::focus();
  // Active means that the focused widget sits directly in this window.
  if (focus && focus->window() == &window_) atk_state_set_add_state(states, ATK_STATE_ACTIVE);
}

ScreenArea WindowNode::Area() const { return {window_.x(), window_.y(), window_.w(), window_.h()}; }

EntryNode::EntryNode(const Fl_Input& input, std::string_view name, Node& window)
    : Node(AtkKind::Entry, ATK_ROLE_ENTRY, name, &window), input_(input) {}

void EntryNode::AddStates(AtkStateSet* states) const {
  if (input_.visible_r()) AddShownStates(states);
  for (const AtkStateType state : {ATK_STATE_EDITABLE, ATK_STATE_SINGLE_LINE, ATK_STATE_FOCUSABLE}) {
    atk_state_set_add_state(states, state);
  }
  if (Focused()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
}

ScreenArea EntryNode::Area() const { return AreaIn(input_); }

std::string EntryNode::Text() const { return std::string(input_.value(), static_cast<std::size_t>(input_.size())); }

int EntryNode::Caret() const { return CharactersIn(input_.value(), input_.position()); }

// The mark may lie on either side of the caret, hence the min and max. In "añb", caret at byte 1
// and mark at byte 3 give [1, 2).
void EntryNode::Selection(int& start, int& end) const {
  start = CharactersIn(input_.value(), std::min(input_.position(), input_.mark()));
  end = CharactersIn(input_.value(), std::max(input_.position(), input_.mark()));
}

bool EntryNode::Focused() const { return Fl::focus() == &input_; }

ListNode::ListNode(const Fl_Browser& list, std::string_view name, Node& window, bool takes_focus)
    : Node(AtkKind::List, ATK_ROLE_LIST, name, &window), list_(list), takes_focus_(takes_focus) {}

// Defined here because deleting the items needs the complete ItemNode, which the header defines
// only after ListNode.
ListNode::~ListNode() = default;

Node* ListNode::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

void ListNode::AddStates(AtkStateSet* states) const {
  if (list_.visible_r()) AddShownStates(states);
  if (!takes_focus_) return;
  atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (Focused()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
}

bool ListNode::Focused() const { return Fl::focus() == &list_; }

// A list that takes the focus needs it for its marked entry to count; for the other kind, being
// marked is enough.
bool ListNode::ItemFocused(int index) const { return Selected() == index && (!takes_focus_ || Focused()); }

ScreenArea ListNode::Area() const { return AreaIn(list_); }

std::vector<std::string> ListNode::Entries() const {
  std::vector<std::string> entries;
  for (int line = 1; line <= list_.size(); ++line) {
    const char* text = list_.text(line);
    entries.emplace_back(text ? text : "");
  }
  return entries;
}

int ListNode::Selected() const { return list_.value() - 1; }

// Destroys the old items first, so no pointer got from Child may be kept across this call.
void ListNode::Rebuild(const std::vector<std::string>& entries) {
  items_.clear();
  const int count = static_cast<int>(entries.size());
  for (int index = 0; index < count; ++index) {
    items_.push_back(std::make_unique<ItemNode>(entries[static_cast<std::size_t>(index)], index, count, *this));
  }
}

// The list is as tall as its rows: each has an equal share of the inside.
ScreenArea ListNode::RowArea(int index) const {
  ScreenArea area = Area();
  const int rows = std::max(list_.size(), 1);
  const int inside = area.height - Fl::box_dh(list_.box());
  // Multiplying before dividing keeps rounding from adding up: with 110 pixels inside and 4 rows,
  // row 3 starts at 82, not at 3 * 27 = 81.
  area.y += Fl::box_dy(list_.box()) + inside * index / rows;
  area.height = inside / rows;
  return area;
}

ItemNode::ItemNode(const std::string& text, int index, int count, ListNode& list)
    : Node(AtkKind::Item, ATK_ROLE_LIST_ITEM, text, &list), list_(list), index_(index) {
  const std::string where = std::to_string(index + 1) + " of " + std::to_string(count);
  atk_object_set_description(atk(), where.c_str());
}

void ItemNode::AddStates(AtkStateSet* states) const {
  AddShownStates(states);
  atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
  atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (list_.Selected() == index_) atk_state_set_add_state(states, ATK_STATE_SELECTED);
  if (list_.ItemFocused(index_)) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
}

}  // namespace quorvast::fltk

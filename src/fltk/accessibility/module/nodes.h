// The nodes of the box's windows: the application, its windows, the entry, the
// completion list and its entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fltk/accessibility/module/node.h"

class Fl_Browser;
class Fl_Input;
class Fl_Window;

namespace quorvast::fltk {

// The application: its windows that are shown, in the order they were shown.
class AppNode final : public Node {
 public:
  AppNode();
  int ChildCount() const override { return static_cast<int>(windows_.size()); }
  Node* Child(int index) const override;
  void AddStates(AtkStateSet*) const override {}
  ScreenArea Area() const override { return {}; }

  // The index it took, or -1 when it was there.
  int Add(Node& window);
  // The index it had, or -1 when it was not there.
  int Remove(const Node& window);

 private:
  std::vector<Node*> windows_;
};

// A window of the program, holding one object (the entry, the list), which it owns.
class WindowNode final : public Node {
 public:
  WindowNode(const Fl_Window& window, AtkRole role, std::string_view name, Node& application);
  int ChildCount() const override { return content_ ? 1 : 0; }
  Node* Child(int index) const override { return index == 0 ? content_.get() : nullptr; }
  void AddStates(AtkStateSet* states) const override;
  ScreenArea Area() const override;

  void Hold(std::unique_ptr<Node> content) { content_ = std::move(content); }
  const Fl_Window& window() const { return window_; }
  bool shown() const;

 private:
  const Fl_Window& window_;
  std::unique_ptr<Node> content_;
};

// The box's one-line entry. Offsets are in characters, as ATK counts them.
class EntryNode final : public Node {
 public:
  EntryNode(const Fl_Input& input, std::string_view name, Node& window);
  void AddStates(AtkStateSet* states) const override;
  ScreenArea Area() const override;
  const EntryNode* AsEntry() const override { return this; }

  std::string Text() const;
  int Caret() const;
  // The selected characters, [start, end); empty when nothing is selected.
  void Selection(int& start, int& end) const;
  bool Focused() const;

 private:
  const Fl_Input& input_;
};

class ItemNode;

// A list: its entries as children, the marked one the selected child.
class ListNode final : public Node {
 public:
  // `takes_focus`: the list has the keyboard focus itself (the History window's); else
  // its marked entry counts as focused while the keys in the box act on it.
  ListNode(const Fl_Browser& list, std::string_view name, Node& window, bool takes_focus);
  ~ListNode() override;
  int ChildCount() const override { return static_cast<int>(items_.size()); }
  Node* Child(int index) const override;
  void AddStates(AtkStateSet* states) const override;
  ScreenArea Area() const override;
  int SelectedIndex() const override { return Selected(); }

  // The entries as the list now holds them.
  std::vector<std::string> Entries() const;
  // The marked entry, -1 for none.
  int Selected() const;
  bool Focused() const;
  // Whether entry `index` is the point of focus.
  bool ItemFocused(int index) const;
  // Makes the children anew for `entries`.
  void Rebuild(const std::vector<std::string>& entries);
  ScreenArea RowArea(int index) const;

 private:
  const Fl_Browser& list_;
  bool takes_focus_;
  std::vector<std::unique_ptr<ItemNode>> items_;
};

// One entry of the list; its description says where it stands: "2 of 5".
class ItemNode final : public Node {
 public:
  ItemNode(const std::string& text, int index, int count, ListNode& list);
  void AddStates(AtkStateSet* states) const override;
  ScreenArea Area() const override { return list_.RowArea(index_); }

 private:
  ListNode& list_;
  int index_;
};

}  // namespace quorvast::fltk

// The objects a screen reader sees, each an ATK object whose answers come from a node
// that reads the FLTK widget it stands for.
#pragma once

#include <atk/atk.h>

#include <string>
#include <string_view>

namespace quorvast::fltk {

struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The kinds of ATK object, by the interfaces each carries.
enum class AtkKind { Plain, Window, Entry, List, Item };

// The visible and usable states every shown object has.
void AddShownStates(AtkStateSet* states);

class Node {
 public:
  // Makes the node's ATK object, of `kind`, with its role, name and parent.
  Node(AtkKind kind, AtkRole role, std::string_view name, Node* parent);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  // The ATK object outlives its node while a screen reader holds it: it then answers
  // as a defunct object.
  virtual ~Node();

  AtkObject* atk() const { return atk_; }
  Node* parent() const { return parent_; }

  virtual int ChildCount() const { return 0; }
  virtual Node* Child(int) const { return nullptr; }
  int IndexOf(const Node* child) const;
  virtual void AddStates(AtkStateSet* states) const = 0;
  // On the screen, in pixels.
  virtual ScreenArea Area() const = 0;

  // Each ATK interface, answered by the nodes that carry it.
  virtual const class EntryNode* AsEntry() const { return nullptr; }
  // Of a list's kind: its selected child, -1 for none.
  virtual int SelectedIndex() const { return -1; }

 private:
  AtkObject* atk_;
  Node* parent_;
};

// The node behind an ATK object of this module; null for a defunct one.
Node* NodeOf(AtkObject* object);

}  // namespace quorvast::fltk

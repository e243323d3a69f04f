// The GObject types behind the nodes: one ATK object type for each kind of node, with
// the interfaces that kind answers, each answer asked of the node.
#include <atk/atk.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "fltk/accessibility/module/nodes.h"

namespace quorvast::fltk {
namespace {

// The AtkObject comes first, so one address serves as both types; AsNodeObject's cast and GLib's
// own casts rely on that order.
struct NodeObject {
  AtkObject parent;
  // Null until Node's constructor has set role, name and parent, and null again from its
  // destructor on. ATK's callers may hold references, so the object can outlive the node, and the
  // functions below must allow for a null.
  Node* node;
};

struct NodeObjectClass {
  AtkObjectClass parent;
};

NodeObject* AsNodeObject(AtkObject* object) { return reinterpret_cast<NodeObject*>(object); }

gint ChildCountOf(AtkObject* object) {
  const Node* node = NodeOf(object);
  return node ? node->ChildCount() : 0;
}

// The caller gets a reference of its own and has to release it; the node keeps the one it has.
AtkObject* RefChild(AtkObject* object, gint index) {
  const Node* node = NodeOf(object);
  const Node* child = node ? node->Child(index) : nullptr;
  return child ? ATK_OBJECT(g_object_ref(child->atk())) : nullptr;
}

gint IndexInParent(AtkObject* object) {
  const Node* node = NodeOf(object);
  return node && node->parent() ? node->parent()->IndexOf(node) : -1;
}

// The caller owns the set. An object whose node is gone still answers, with DEFUNCT as its one
// state, so that a client holding it learns that it is dead.
AtkStateSet* RefStates(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  if (const Node* node = NodeOf(object)) {
    node->AddStates(states);
  } else {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
  }
  return states;
}

// Set on the base class alone: the kinds made by KindType pass no class initializer and inherit
// these four functions.
void InitNodeClass(gpointer klass, gpointer) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->get_n_children = ChildCountOf;
  object->ref_child = RefChild;
  object->get_index_in_parent = IndexInParent;
  object->ref_state_set = RefStates;
}

GType NodeObjectType() {
  // A GType name can be registered just once in a process, so the static keeps the result of the
  // first call.
  static const GType type =
      g_type_register_static_simple(ATK_TYPE_OBJECT, "QuorvastAccessible", sizeof(NodeObjectClass), InitNodeClass,
                                    sizeof(NodeObject), nullptr, GTypeFlags{});
  return type;
}

// AtkComponent: where the object is.
void Extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates) {
  const Node* node = NodeOf(ATK_OBJECT(component));
  ScreenArea area = node ? node->Area() : ScreenArea{};
  // Areas are in screen coordinates. For window coordinates the walk goes up to the node just
  // below the root and takes its corner off: a widget at 110,70 in a window at 100,50 gives 10,20,
  // and the window itself gives 0,0.
  if (coordinates == ATK_XY_WINDOW && node) {
    const Node* window = node;
    while (window->parent() && window->parent()->parent()) window = window->parent();
    const ScreenArea outer = window->Area();
    area.x -= outer.x;
    area.y -= outer.y;
  }
  *x = area.x;
  *y = area.y;
  *width = area.width;
  *height = area.height;
}

void InitComponent(gpointer iface, gpointer) { static_cast<AtkComponentIface*>(iface)->get_extents = Extents; }

// AtkText for the entry.
const EntryNode* EntryOf(AtkText* text) {
  // Null both when the node is gone and when it is not an entry, so the callers need one check.
  const Node* node = NodeOf(ATK_OBJECT(text));
  return node ? node->AsEntry() : nullptr;
}

std::string EntryText(AtkText* text) {
  const EntryNode* entry = EntryOf(text);
  return entry ? entry->Text() : std::string();
}

// Characters [start, end) of `text`; end -1 is its end.
gchar* Characters(const std::string& text, gint start, gint end) {
  // Offsets count characters, not bytes. The end is settled before the start, so the start is held
  // against a valid end: in "héllo", 1 to -1 becomes 1 to 5 and gives "éllo", while 7 to 3 becomes
  // 3 to 3 and gives an empty string. The result is newly allocated and is freed by the caller.
  const glong count = g_utf8_strlen(text.c_str(), -1);
  if (end < 0 || end > count) end = static_cast<gint>(count);
  if (start < 0) start = 0;
  if (start > end) start = end;
  return g_utf8_substring(text.c_str(), start, end);
}

gchar* GetText(AtkText* text, gint start, gint end) { return Characters(EntryText(text), start, end); }

gint CharacterCount(AtkText* text) { return static_cast<gint>(g_utf8_strlen(EntryText(text).c_str(), -1)); }

gint CaretOffset(AtkText* text) {
  const EntryNode* entry = EntryOf(text);
  return entry ? entry->Caret() : 0;
}

gunichar CharacterAt(AtkText* text, gint offset) {
  const std::string value = EntryText(text);
  // The offset just after the last character is a place the caret can stand, but it has no
  // character: the answer is 0.
  if (offset < 0 || offset >= g_utf8_strlen(value.c_str(), -1)) return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(value.c_str(), offset));
}

bool IsBlank(gunichar character) { return g_unichar_isspace(character) != 0; }

// The piece of the text at `offset` by `granularity`: a character, a word with the
// blanks after it, or else the whole line.
gchar* StringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
  const std::string value = EntryText(text);
  // Decoded first, so that the word search can step back and forth by character; UTF-8 bytes could
  // not be indexed by these offsets.
  std::vector<gunichar> characters;
  for (const char* at = value.c_str(); *at != '\0'; at = g_utf8_next_char(at))
    characters.push_back(g_utf8_get_char(at));
  const gint count = static_cast<gint>(characters.size());
  if (offset < 0) offset = 0;
  if (offset > count) offset = count;
  gint from = 0;
  gint to = count;
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
    from = offset;
    // At the very end there is no character left to take, so the piece is empty and starts and
    // ends at the offset.
    to = offset < count ? offset + 1 : offset;
  } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
    from = offset;
    while (from > 0 && !(IsBlank(characters[static_cast<std::size_t>(from - 1)]) &&
                         !IsBlank(characters[static_cast<std::size_t>(from)]))) {
      --from;
    }
    // The end is sought from the offset, past the rest of the word and then past its blanks. In
    // "ab  cd", offset 2 is a blank: the first loop stops at once, the second runs to 4, and the
    // piece is 0 to 4, "ab  ". Offset 5 gives 4 to 6, "cd".
    to = offset;
    while (to < count && !IsBlank(characters[static_cast<std::size_t>(to)])) ++to;
    while (to < count && IsBlank(characters[static_cast<std::size_t>(to)])) ++to;
  }
  *start = from;
  *end = to;
  return Characters(value, from, to);
}

gchar* TextAt(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  // The older call by boundary goes through StringAt, so both calls agree on where a piece starts
  // and ends.
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR: return StringAt(text, offset, ATK_TEXT_GRANULARITY_CHAR, start, end);
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END: return StringAt(text, offset, ATK_TEXT_GRANULARITY_WORD, start, end);
    default: return StringAt(text, offset, ATK_TEXT_GRANULARITY_LINE, start, end);
  }
}

gint SelectionCount(AtkText* text) {
  const EntryNode* entry = EntryOf(text);
  if (!entry) return 0;
  gint start = 0;
  gint end = 0;
  entry->Selection(start, end);
  // A bare caret gives equal ends, which counts as no selection; the entry has at most one.
  return start < end ? 1 : 0;
}

gchar* GetSelection(AtkText* text, gint index, gint* start, gint* end) {
  *start = 0;
  *end = 0;
  // Both outputs are set to 0 before this, so the early returns leave defined values behind.
  const EntryNode* entry = EntryOf(text);
  if (!entry || index != 0) return nullptr;
  entry->Selection(*start, *end);
  if (*start == *end) return nullptr;
  return Characters(entry->Text(), *start, *end);
}

void CharacterExtents(AtkText* text, gint, gint* x, gint* y, gint* width, gint* height, AtkCoordType coordinates) {
  // The offset is not used: a character's place is given as the area of the whole entry.
  Extents(ATK_COMPONENT(text), x, y, width, height, coordinates);
}

void InitText(gpointer iface, gpointer) {
  auto* text = static_cast<AtkTextIface*>(iface);
  // ATK's calls that set the caret or change the selection get no function here, so they report
  // failure: a client can read the entry through this interface but not alter it.
  text->get_text = GetText;
  text->get_character_count = CharacterCount;
  text->get_caret_offset = CaretOffset;
  text->get_character_at_offset = CharacterAt;
  text->get_text_at_offset = TextAt;
  text->get_string_at_offset = StringAt;
  text->get_n_selections = SelectionCount;
  text->get_selection = GetSelection;
  text->get_character_extents = CharacterExtents;
}

// AtkSelection for a list: its marked entry.
const Node* SelectedChild(AtkSelection* selection) {
  const Node* node = NodeOf(ATK_OBJECT(selection));
  // With nothing marked, SelectedIndex gives -1, and Child has to turn that into null, as
  // MenuNode's does.
  return node ? node->Child(node->SelectedIndex()) : nullptr;
}

gint SelectedCount(AtkSelection* selection) { return SelectedChild(selection) ? 1 : 0; }

AtkObject* RefSelected(AtkSelection* selection, gint index) {
  // Here the index counts among the selected children, not among all of them. As one at most is
  // selected, only 0 can name it.
  const Node* item = index == 0 ? SelectedChild(selection) : nullptr;
  return item ? ATK_OBJECT(g_object_ref(item->atk())) : nullptr;
}

gboolean IsSelected(AtkSelection* selection, gint index) {
  const Node* node = NodeOf(ATK_OBJECT(selection));
  // Here the index is the child's position. The test for 0 or more keeps a request for -1 from
  // matching the -1 that means nothing is marked.
  return node && index >= 0 && node->SelectedIndex() == index;
}

void InitSelection(gpointer iface, gpointer) {
  auto* selection = static_cast<AtkSelectionIface*>(iface);
  selection->get_selection_count = SelectedCount;
  selection->ref_selection = RefSelected;
  selection->is_child_selected = IsSelected;
}

// For an interface that is on the type only to be found there: AtkWindow brings signals such as
// "activate", which the module emits, and needs no functions.
void NoMethods(gpointer, gpointer) {}

GType KindType(const char* name, std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces) {
  const GType type = g_type_register_static_simple(NodeObjectType(), name, sizeof(NodeObjectClass), nullptr,
                                                   sizeof(NodeObject), nullptr, GTypeFlags{});
  // Added straight after the type is registered and before an object of it exists, since GLib
  // wants a class's interfaces known before the class is set up.
  for (const auto& [interface, init] : interfaces) {
    const GInterfaceInfo info{init, nullptr, nullptr};
    g_type_add_interface_static(type, interface, &info);
  }
  return type;
}

GType TypeOf(AtkKind kind) {
  // The first call registers all five types, whichever kind it asks for. A plain object has no
  // AtkComponent, so it cannot be asked for its place.
  static const GType plain = KindType("QuorvastPlain", {});
  static const GType window =
      KindType("QuorvastWindow", {{ATK_TYPE_COMPONENT, InitComponent}, {ATK_TYPE_WINDOW, NoMethods}});
  static const GType entry =
      KindType("QuorvastEntry", {{ATK_TYPE_COMPONENT, InitComponent}, {ATK_TYPE_TEXT, InitText}});
  static const GType list =
      KindType("QuorvastList", {{ATK_TYPE_COMPONENT, InitComponent}, {ATK_TYPE_SELECTION, InitSelection}});
  static const GType item = KindType("QuorvastItem", {{ATK_TYPE_COMPONENT, InitComponent}});
  switch (kind) {
    case AtkKind::Window: return window;
    case AtkKind::Entry: return entry;
    case AtkKind::List: return list;
    case AtkKind::Item: return item;
    case AtkKind::Plain: break;
  }
  return plain;
}

}  // namespace

Node::Node(AtkKind kind, AtkRole role, std::string_view name, Node* parent)
    : atk_(ATK_OBJECT(g_object_new(TypeOf(kind), nullptr))), parent_(parent) {
  // Before the object answers for its node: a listener that these changes reach may ask
  // it, and the node is not whole yet.
  atk_object_set_role(atk_, role);
  // A string_view need not end in a zero byte, which ATK's call requires.
  const std::string text(name);
  atk_object_set_name(atk_, text.c_str());
  if (parent) atk_object_set_parent(atk_, parent->atk());
  AsNodeObject(atk_)->node = this;
}

Node::~Node() {
  // The link is cut before the reference is dropped, as others may still hold the object.
  // Module::DialogGone depends on this: it keeps a reference, destroys the node, and then sends
  // the removal with an object that answers as defunct.
  AsNodeObject(atk_)->node = nullptr;
  g_object_unref(atk_);
}

int Node::IndexOf(const Node* child) const {
  // The search goes through the virtual ChildCount and Child, so a kind of node that keeps those
  // two in step needs no search of its own.
  for (int index = 0; index < ChildCount(); ++index) {
    if (Child(index) == child) return index;
  }
  return -1;
}

Node* NodeOf(AtkObject* object) {
  // The type check comes before the cast, because ATK can pass objects that are not ours. Null
  // therefore means a foreign object, a node that is gone, or one still being made.
  if (!object || !G_TYPE_CHECK_INSTANCE_TYPE(object, NodeObjectType())) return nullptr;
  return AsNodeObject(object)->node;
}

}  // namespace quorvast::fltk

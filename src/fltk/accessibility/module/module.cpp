// The screen-reader module: the box's windows as ATK objects, handed to the
// accessibility bus by atk-bridge, with GLib's main context driven from FLTK's loop.
#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <atk-bridge.h>
#include <atk/atk.h>
#include <dbus/dbus.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fltk/accessibility/module/dialog_nodes.h"
#include "fltk/accessibility/module/nodes.h"
#include "fltk/accessibility/module_entry.h"

extern "C" DBusConnection* atspi_get_a11y_bus(void);

namespace quorvast::fltk {
namespace {

constexpr const char* kRegistry = "org.a11y.atspi.Registry";

std::vector<gunichar> CharactersOf(const std::string& text) {
  std::vector<gunichar> characters;
  for (const char* at = text.c_str(); *at != '\0'; at = g_utf8_next_char(at)) characters.push_back(g_utf8_get_char(at));
  return characters;
}

std::string Piece(const std::string& text, std::size_t start, std::size_t end) {
  gchar* piece = g_utf8_substring(text.c_str(), static_cast<glong>(start), static_cast<glong>(end));
  std::string copy(piece);
  g_free(piece);
  return copy;
}

class Module final : public AccessibilityModule {
 public:
  Module();
  bool Open();
  void Close() override;

  void BoxMade(const Fl_Window& window, const Fl_Input& entry, std::string_view name) override;
  void BoxGone() override;
  bool BoxKey() override;
  void BoxChanged() override { Sync(); }
  void ListMade(const Fl_Window& window, const Fl_Browser& list, std::string_view name) override;
  void ListGone() override;
  void ListChanged() override { Sync(); }
  void HistoryMade(const Fl_Window& window, const Fl_Browser& list, std::string_view name) override;
  void HistoryGone() override;
  void HistoryChanged() override { Sync(); }
  void MenuOpened(const std::vector<std::string>& names) override;
  void MenuHighlighted(int index) override;
  void MenuClosed() override;
  void DialogRunning(bool alert) override;
  void DialogGone() override;

  // ATK's utility functions, which take no data: they reach the one module through this.
  static Module* current;
  AtkObject* root() const { return app_.atk(); }
  guint AddKeyListener(AtkKeySnoopFunc listener, gpointer data);
  // The focus said again once the listeners have settled.
  void AnnounceSoon() {
    Fl::remove_timeout(OnReannounce, this);
    Fl::add_timeout(0.2, OnReannounce, this);
  }
  void RemoveKeyListener(guint id) { key_listeners_.erase(id); }

 private:
  enum class Focus { Nowhere, Entry, Item };
  struct Seen {
    std::string text;
    int caret = 0;
    int selection_start = 0;
    int selection_end = 0;
    bool box_shown = false;
    bool list_shown = false;
    std::vector<std::string> entries;
    int selected = -1;
    bool history_shown = false;
    std::vector<std::string> history_entries;
    int history_selected = -1;
    bool history_focused = false;
  };

  void Sync();
  void ShowWindow(WindowNode& window, bool& seen_shown);
  void SyncText();
  void SyncHistory();
  void SyncDialog();
  // Adds `window` to the application's children, with the event that says so.
  void AddWindow(Node& window);
  void RemoveWindow(const Node& window);
  // Makes `list`'s children anew when its entries are not `seen` any more.
  bool Rebuild(ListNode& list, std::vector<std::string>& seen);
  Focus Wanted() const;
  void AnnounceFocus();
  Node* SelectedItem() const;

  // FLTK's own windows change with no call of the box's: looked at after each event.
  static void OnCheck(void* data) {
    static_cast<Module*>(data)->Sync();
    static_cast<Module*>(data)->Pump();
  }
  static void OnReady(FL_SOCKET, void*) {}  // the check that follows takes the work
  static void OnTimeout(void*) {}
  static void OnReannounce(void* data) { static_cast<Module*>(data)->AnnounceFocus(); }
  static DBusHandlerResult OnBusMessage(DBusConnection*, DBusMessage* message, void* data);
  void Pump();
  void Watch(const std::vector<GPollFD>& fds, gint timeout);
  void WatchRegistry();

  AppNode app_;
  std::unique_ptr<WindowNode> box_window_;
  EntryNode* entry_ = nullptr;  // held by box_window_
  std::unique_ptr<WindowNode> list_window_;
  ListNode* list_ = nullptr;  // held by list_window_
  std::unique_ptr<WindowNode> history_window_;
  ListNode* history_list_ = nullptr;  // held by history_window_
  std::unique_ptr<MenuNode> menu_;
  bool dialog_running_ = false;
  bool dialog_alert_ = false;
  std::unique_ptr<DialogNode> dialog_;  // once its window shows
  Node* dialog_focus_ = nullptr;        // held by dialog_
  Seen seen_;
  Focus focus_ = Focus::Nowhere;
  std::map<guint, std::pair<AtkKeySnoopFunc, gpointer>> key_listeners_;
  guint next_key_listener_ = 1;
  std::vector<std::pair<int, int>> watched_;  // descriptor and FLTK's mask
  bool open_ = false;
};

Module* Module::current = nullptr;

// ATK's global event listeners, "Toolkit:Type:signal": GLib's emission hooks on the
// type's signal. The older form ("window:create") is refused, and atk-bridge then
// listens to AtkWindow's own signals.
std::map<guint, guint>& HookSignals() {
  static std::map<guint, guint> signals;  // hook id to signal id
  return signals;
}

guint AddGlobalListener(GSignalEmissionHook listener, const gchar* event_type) {
  gchar** parts = g_strsplit(event_type, ":", 3);
  guint hook = 0;
  if (g_strv_length(parts) == 3) {
    const GType type = g_type_from_name(parts[1]);
    if (type != 0) {
      gpointer reference = G_TYPE_IS_INTERFACE(type) ? g_type_default_interface_ref(type) : g_type_class_ref(type);
      const guint signal = g_signal_lookup(parts[2], type);
      if (signal != 0) {
        hook = static_cast<guint>(g_signal_add_emission_hook(signal, 0, listener, g_strdup(event_type), g_free));
        HookSignals()[hook] = signal;
        // atk-bridge listens once a screen reader does: the focus is news to it.
        if (Module::current) Module::current->AnnounceSoon();
      }
      (void)reference;  // kept: the signals stay defined for the run
    }
  }
  g_strfreev(parts);
  return hook;
}

void RemoveGlobalListener(guint hook) {
  const auto found = HookSignals().find(hook);
  if (found == HookSignals().end()) return;
  g_signal_remove_emission_hook(found->second, hook);
  HookSignals().erase(found);
}

guint AddKeyListener(AtkKeySnoopFunc listener, gpointer data) {
  return Module::current ? Module::current->AddKeyListener(listener, data) : 0;
}

void RemoveKeyListener(guint id) {
  if (Module::current) Module::current->RemoveKeyListener(id);
}

AtkObject* Root() { return Module::current ? Module::current->root() : nullptr; }
const gchar* ToolkitName() { return "FLTK"; }
const gchar* ToolkitVersion() { return "1.3"; }

Module::Module() = default;

bool Module::Open() {
  current = this;
  AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
  util->add_global_event_listener = AddGlobalListener;
  util->remove_global_event_listener = RemoveGlobalListener;
  util->add_key_event_listener = quorvast::fltk::AddKeyListener;
  util->remove_key_event_listener = quorvast::fltk::RemoveKeyListener;
  util->get_root = Root;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  // The interfaces' signals exist before atk-bridge asks for them.
  for (const GType type :
       {atk_window_get_type(), atk_text_get_type(), atk_selection_get_type(), atk_component_get_type()}) {
    g_type_default_interface_ref(type);
  }
  g_set_prgname("quorvast");
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
    current = nullptr;
    return false;
  }
  open_ = true;
  WatchRegistry();
  Fl::add_check(OnCheck, this);
  return true;
}

void Module::Close() {
  Fl::remove_check(OnCheck, this);
  Fl::remove_timeout(OnTimeout, this);
  Fl::remove_timeout(OnReannounce, this);
  for (const auto& [fd, mask] : watched_) Fl::remove_fd(fd);
  watched_.clear();
  if (open_) atk_bridge_adaptor_cleanup();
  open_ = false;
  current = nullptr;
  delete this;
}

void Module::BoxMade(const Fl_Window& window, const Fl_Input& entry, std::string_view name) {
  const char* title = window.label();
  box_window_ = std::make_unique<WindowNode>(window, ATK_ROLE_FRAME, title && *title ? title : name, app_);
  auto content = std::make_unique<EntryNode>(entry, name, *box_window_);
  entry_ = content.get();
  box_window_->Hold(std::move(content));
  seen_.text.clear();
  seen_.caret = seen_.selection_start = seen_.selection_end = 0;
  seen_.box_shown = false;
  Sync();
}

void Module::BoxGone() {
  if (box_window_) app_.Remove(*box_window_);
  entry_ = nullptr;
  box_window_.reset();
  focus_ = Focus::Nowhere;
}

void Module::ListMade(const Fl_Window& window, const Fl_Browser& list, std::string_view name) {
  list_window_ = std::make_unique<WindowNode>(window, ATK_ROLE_WINDOW, name, app_);
  auto content = std::make_unique<ListNode>(list, name, *list_window_, false);
  list_ = content.get();
  list_window_->Hold(std::move(content));
  seen_.list_shown = false;
  seen_.entries.clear();
  seen_.selected = -1;
  Sync();
}

void Module::ListGone() {
  if (list_window_) app_.Remove(*list_window_);
  list_ = nullptr;
  list_window_.reset();
  if (focus_ == Focus::Item) focus_ = Focus::Entry;
}

void Module::HistoryMade(const Fl_Window& window, const Fl_Browser& list, std::string_view name) {
  history_window_ = std::make_unique<WindowNode>(window, ATK_ROLE_FRAME, name, app_);
  auto content = std::make_unique<ListNode>(list, name, *history_window_, true);
  history_list_ = content.get();
  history_window_->Hold(std::move(content));
  seen_.history_shown = seen_.history_focused = false;
  seen_.history_entries.clear();
  seen_.history_selected = -1;
  Sync();
}

void Module::HistoryGone() {
  if (history_window_) RemoveWindow(*history_window_);
  history_list_ = nullptr;
  history_window_.reset();
}

guint Module::AddKeyListener(AtkKeySnoopFunc listener, gpointer data) {
  const guint id = next_key_listener_++;
  key_listeners_[id] = {listener, data};
  return id;
}

// The key as GDK would give it: the X key event's keysym, text, state and time.
bool Module::BoxKey() {
  if (key_listeners_.empty() || !fl_xevent || (fl_xevent->type != KeyPress && fl_xevent->type != KeyRelease)) {
    return false;
  }
  XKeyEvent key = fl_xevent->xkey;
  char text[32] = {};
  KeySym symbol = 0;
  const int length = XLookupString(&key, text, sizeof text - 1, &symbol, nullptr);
  AtkKeyEventStruct event{};
  event.type = key.type == KeyPress ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  event.state = key.state;
  event.keyval = static_cast<guint>(symbol);
  event.length = length > 0 ? length : 0;
  event.string = text;
  event.keycode = static_cast<guint16>(key.keycode);
  event.timestamp = static_cast<guint32>(key.time);
  bool taken = false;
  const auto listeners = key_listeners_;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) taken = listener.first(&event, listener.second) != 0 || taken;
  return taken;
}

void Module::AddWindow(Node& window) {
  const int index = app_.Add(window);
  if (index >= 0) g_signal_emit_by_name(app_.atk(), "children-changed::add", index, window.atk());
}

void Module::RemoveWindow(const Node& window) {
  const int index = app_.Remove(window);
  if (index >= 0) g_signal_emit_by_name(app_.atk(), "children-changed::remove", index, window.atk());
}

// While the menu is open the box has no focus: the menu has it, or its highlighted item.
void Module::MenuOpened(const std::vector<std::string>& names) {
  menu_ = std::make_unique<MenuNode>(names, app_);
  Sync();
  AddWindow(*menu_);
  atk_object_notify_state_change(menu_->atk(), ATK_STATE_FOCUSED, TRUE);
}

void Module::MenuHighlighted(int index) {
  if (!menu_) return;
  const int before = menu_->SelectedIndex();
  menu_->set_highlighted(index);
  if (Node* item = menu_->Child(before)) {
    atk_object_notify_state_change(item->atk(), ATK_STATE_SELECTED, FALSE);
    atk_object_notify_state_change(item->atk(), ATK_STATE_FOCUSED, FALSE);
  }
  g_signal_emit_by_name(menu_->atk(), "selection-changed");
  if (Node* item = menu_->Child(index)) {
    atk_object_notify_state_change(item->atk(), ATK_STATE_SELECTED, TRUE);
    atk_object_notify_state_change(item->atk(), ATK_STATE_FOCUSED, TRUE);
  } else {
    atk_object_notify_state_change(menu_->atk(), ATK_STATE_FOCUSED, TRUE);
  }
}

void Module::MenuClosed() {
  if (!menu_) return;
  RemoveWindow(*menu_);
  menu_.reset();
  Sync();
}

void Module::DialogRunning(bool alert) {
  dialog_running_ = true;
  dialog_alert_ = alert;
  Sync();
}

// The dialog's window may be gone already: its nodes go before the screen reader hears
// of it, and answer as defunct objects.
void Module::DialogGone() {
  dialog_running_ = false;
  if (dialog_) {
    AtkObject* window = ATK_OBJECT(g_object_ref(dialog_->atk()));
    const int index = app_.Remove(*dialog_);
    dialog_focus_ = nullptr;
    dialog_.reset();
    if (index >= 0) g_signal_emit_by_name(app_.atk(), "children-changed::remove", index, window);
    g_object_unref(window);
  }
  Sync();
}

// The running dialog's window, once it shows: FLTK's modal window other than a menu.
void Module::SyncDialog() {
  if (!dialog_running_) return;
  if (!dialog_) {
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
      if (window->modal() && window->shown() && !window->menu_window()) {
        dialog_ = std::make_unique<DialogNode>(*window, dialog_alert_, app_);
        AddWindow(*dialog_);
        g_signal_emit_by_name(dialog_->atk(), "activate");
        break;
      }
    }
    if (!dialog_) return;
  }
  Node* focused = dialog_->Focused();
  if (focused && focused != dialog_focus_) atk_object_notify_state_change(focused->atk(), ATK_STATE_FOCUSED, TRUE);
  dialog_focus_ = focused;
}

Node* Module::SelectedItem() const { return list_ ? list_->Child(list_->Selected()) : nullptr; }

// Where the screen reader's point of focus belongs: the marked entry of the list while
// the box has the keyboard focus (as the keys act on it), else the box.
Module::Focus Module::Wanted() const {
  if (!entry_ || !entry_->Focused() || menu_ || dialog_running_) return Focus::Nowhere;
  if (list_window_ && list_window_->shown() && SelectedItem()) return Focus::Item;
  return Focus::Entry;
}

void Module::ShowWindow(WindowNode& window, bool& seen_shown) {
  const bool shown = window.shown();
  if (shown == seen_shown) return;
  seen_shown = shown;
  if (shown) {
    AddWindow(window);
  } else {
    RemoveWindow(window);
  }
}

// The changes since the last look, in the order a screen reader follows them: windows
// shown, the focus back on the box, the text, then the list's marked entry.
void Module::Sync() {
  if (box_window_) ShowWindow(*box_window_, seen_.box_shown);
  if (list_window_) {
    ShowWindow(*list_window_, seen_.list_shown);
    if (Rebuild(*list_, seen_.entries)) seen_.selected = -2;  // a new list: its marked entry is news
  }
  const Focus wanted = Wanted();
  if (wanted != Focus::Item && focus_ != Focus::Nowhere && wanted != focus_) {
    focus_ = wanted;
    if (wanted == Focus::Nowhere) {
      atk_object_notify_state_change(entry_->atk(), ATK_STATE_FOCUSED, FALSE);
      g_signal_emit_by_name(box_window_->atk(), "deactivate");
    } else {
      atk_object_notify_state_change(entry_->atk(), ATK_STATE_FOCUSED, TRUE);
    }
  }
  if (focus_ == Focus::Nowhere && wanted != Focus::Nowhere) {
    focus_ = Focus::Entry;
    g_signal_emit_by_name(box_window_->atk(), "activate");
    atk_object_notify_state_change(entry_->atk(), ATK_STATE_FOCUSED, TRUE);
  }
  if (entry_) SyncText();
  const int selected = list_ && list_window_->shown() ? list_->Selected() : -1;
  if (list_ && selected != seen_.selected) {
    seen_.selected = selected;
    g_signal_emit_by_name(list_->atk(), "selection-changed");
    if (Node* item = SelectedItem(); item && wanted == Focus::Item) {
      atk_object_notify_state_change(item->atk(), ATK_STATE_SELECTED, TRUE);
      g_signal_emit_by_name(list_->atk(), "active-descendant-changed", item->atk());
      atk_object_notify_state_change(item->atk(), ATK_STATE_FOCUSED, TRUE);
      focus_ = Focus::Item;
    }
  }
  if (wanted == Focus::Entry && focus_ == Focus::Item) {
    focus_ = Focus::Entry;
    atk_object_notify_state_change(entry_->atk(), ATK_STATE_FOCUSED, TRUE);
  }
  SyncHistory();
  SyncDialog();
}

bool Module::Rebuild(ListNode& list, std::vector<std::string>& seen) {
  std::vector<std::string> entries = list.Entries();
  if (entries == seen) return false;
  for (int index = list.ChildCount() - 1; index >= 0; --index) {
    g_signal_emit_by_name(list.atk(), "children-changed::remove", index, list.Child(index)->atk());
  }
  list.Rebuild(entries);
  for (int index = 0; index < list.ChildCount(); ++index) {
    g_signal_emit_by_name(list.atk(), "children-changed::add", index, list.Child(index)->atk());
  }
  seen = std::move(entries);
  return true;
}

// The History window: its list has the keyboard focus of its own; on it, the
// selected entry is the point of focus, else the list.
void Module::SyncHistory() {
  if (!history_window_) return;
  ShowWindow(*history_window_, seen_.history_shown);
  if (Rebuild(*history_list_, seen_.history_entries)) seen_.history_selected = -2;
  const bool focused = history_list_->Focused();
  const int selected = history_list_->Selected();
  Node* item = history_list_->Child(selected);
  if (focused && !seen_.history_focused) {
    g_signal_emit_by_name(history_window_->atk(), "activate");
    atk_object_notify_state_change((item ? item : history_list_)->atk(), ATK_STATE_FOCUSED, TRUE);
  } else if (!focused && seen_.history_focused) {
    atk_object_notify_state_change(history_list_->atk(), ATK_STATE_FOCUSED, FALSE);
  }
  if (selected != seen_.history_selected) {
    g_signal_emit_by_name(history_list_->atk(), "selection-changed");
    if (item) atk_object_notify_state_change(item->atk(), ATK_STATE_SELECTED, TRUE);
    if (item && focused && seen_.history_focused) {
      atk_object_notify_state_change(item->atk(), ATK_STATE_FOCUSED, TRUE);
    }
  }
  seen_.history_focused = focused;
  seen_.history_selected = selected;
}

// The text's change as one removal and one insertion at the first character that
// differs; then the caret and the selection.
void Module::SyncText() {
  const std::string text = entry_->Text();
  if (text != seen_.text) {
    const std::vector<gunichar> before = CharactersOf(seen_.text);
    const std::vector<gunichar> after = CharactersOf(text);
    std::size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
    std::size_t same_end = 0;
    while (same_end < before.size() - start && same_end < after.size() - start &&
           before[before.size() - 1 - same_end] == after[after.size() - 1 - same_end]) {
      ++same_end;
    }
    const std::size_t removed = before.size() - start - same_end;
    const std::size_t inserted = after.size() - start - same_end;
    const auto position = static_cast<gint>(start);
    if (removed > 0) {
      const std::string piece = Piece(seen_.text, start, start + removed);
      seen_.text = text;
      g_signal_emit_by_name(entry_->atk(), "text-remove", position, static_cast<gint>(removed), piece.c_str());
    }
    if (inserted > 0) {
      const std::string piece = Piece(text, start, start + inserted);
      seen_.text = text;
      g_signal_emit_by_name(entry_->atk(), "text-insert", position, static_cast<gint>(inserted), piece.c_str());
    }
    seen_.text = text;
  }
  const int caret = entry_->Caret();
  if (caret != seen_.caret) {
    seen_.caret = caret;
    g_signal_emit_by_name(entry_->atk(), "text-caret-moved", caret);
  }
  int start = 0;
  int end = 0;
  entry_->Selection(start, end);
  if (start != seen_.selection_start || end != seen_.selection_end) {
    const bool was_selected = seen_.selection_start != seen_.selection_end;
    seen_.selection_start = start;
    seen_.selection_end = end;
    if (was_selected || start != end) g_signal_emit_by_name(entry_->atk(), "text-selection-changed");
  }
}

// Said again once a screen reader listens: what was sent before it did is lost.
void Module::AnnounceFocus() {
  if (focus_ == Focus::Nowhere || !box_window_) return;
  g_signal_emit_by_name(box_window_->atk(), "activate");
  atk_object_notify_state_change(entry_->atk(), ATK_STATE_FOCUSED, TRUE);
  if (focus_ == Focus::Item) {
    if (Node* item = SelectedItem()) atk_object_notify_state_change(item->atk(), ATK_STATE_FOCUSED, TRUE);
  }
}

DBusHandlerResult Module::OnBusMessage(DBusConnection*, DBusMessage* message, void* data) {
  if (dbus_message_is_signal(message, kRegistry, "EventListenerRegistered")) {
    // A screen reader registers many at its start: once they have come, and atk-bridge
    // (whose filter came first) has taken them in.
    static_cast<Module*>(data)->AnnounceSoon();
  }
  return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

// A screen reader that starts later registers its listeners: what was sent before is
// lost to it.
void Module::WatchRegistry() {
  DBusConnection* bus = atspi_get_a11y_bus();
  if (!bus) return;
  dbus_bus_add_match(bus, "type='signal',interface='org.a11y.atspi.Registry',member='EventListenerRegistered'",
                     nullptr);
  dbus_connection_add_filter(bus, OnBusMessage, this, nullptr);
}

// GLib's sources, run from FLTK's loop: what is ready now, then FLTK waits on their
// descriptors and their next timeout too.
void Module::Pump() {
  GMainContext* context = g_main_context_default();
  while (g_main_context_iteration(context, FALSE)) {
  }
  if (!g_main_context_acquire(context)) return;
  gint priority = 0;
  g_main_context_prepare(context, &priority);
  std::vector<GPollFD> fds(8);
  gint timeout = -1;
  gint count = 0;
  while ((count = g_main_context_query(context, priority, &timeout, fds.data(), static_cast<gint>(fds.size()))) >
         static_cast<gint>(fds.size())) {
    fds.resize(static_cast<std::size_t>(count));
  }
  fds.resize(static_cast<std::size_t>(count));
  for (GPollFD& fd : fds) fd.revents = 0;
  if (g_main_context_check(context, priority, fds.data(), count)) {
    g_main_context_dispatch(context);
    timeout = 0;
  }
  g_main_context_release(context);
  Watch(fds, timeout);
}

void Module::Watch(const std::vector<GPollFD>& fds, gint timeout) {
  std::vector<std::pair<int, int>> wanted;
  for (const GPollFD& fd : fds) {
    int mask = 0;
    if ((fd.events & (G_IO_IN | G_IO_HUP | G_IO_ERR)) != 0) mask |= FL_READ;
    if ((fd.events & G_IO_OUT) != 0) mask |= FL_WRITE;
    if ((fd.events & G_IO_PRI) != 0) mask |= FL_EXCEPT;
    if (mask != 0) wanted.emplace_back(fd.fd, mask);
  }
  if (wanted != watched_) {
    for (const auto& [fd, mask] : watched_) Fl::remove_fd(fd);
    for (const auto& [fd, mask] : wanted) Fl::add_fd(fd, mask, OnReady, this);
    watched_ = std::move(wanted);
  }
  Fl::remove_timeout(OnTimeout, this);
  if (timeout >= 0) Fl::add_timeout(timeout / 1000.0, OnTimeout, this);
}

}  // namespace

}  // namespace quorvast::fltk

extern "C" __attribute__((visibility("default"))) quorvast::fltk::AccessibilityModule* quorvast_open_accessibility() {
  auto* module = new quorvast::fltk::Module();
  if (module->Open()) return module;
  delete module;
  return nullptr;
}

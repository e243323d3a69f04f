// The box's link to a screen reader: nothing while none runs. At the start it asks the
// session bus whether one runs (see ScreenReaderWatch) and keeps listening; once one
// does, it loads the screen-reader module beside the program (or in the installed
// program's library folder, QUORVAST_MODULE_FOLDER) and hands it the windows.
// NO_AT_BRIDGE=1 turns it off.
#pragma once

#include <memory>
#include <string>

#include "fltk/accessibility/notifier.h"

namespace quorvast::fltk {

class AccessibilityModule;
class ScreenReaderWatch;

class Accessibility final : public AccessibilityNotifier {
 public:
  // The module is looked for in `program_directory`, then in its QUORVAST_MODULE_FOLDER.
  explicit Accessibility(std::string program_directory);
  Accessibility(const Accessibility&) = delete;
  Accessibility& operator=(const Accessibility&) = delete;
  ~Accessibility() override;

  bool loaded() const { return module_ != nullptr; }

  void BoxMade(const Fl_Window& window, const Fl_Input& entry, std::string_view name) override;
  void BoxGone() override;
  bool BoxKey() override;
  void BoxChanged() override;
  void ListMade(const Fl_Window& window, const Fl_Browser& list, std::string_view name) override;
  void ListGone() override;
  void ListChanged() override;
  void HistoryMade(const Fl_Window& window, const Fl_Browser& list, std::string_view name) override;
  void HistoryGone() override;
  void HistoryChanged() override;
  void MenuOpened(const std::vector<std::string>& names) override;
  void MenuHighlighted(int index) override;
  void MenuClosed() override;
  void DialogRunning(bool alert) override;
  void DialogGone() override;

 private:
  static void OnBusReadable(int fd, void* data);
  void StopWatching();
  // Loads the module and tells it of the windows made so far; once.
  void Load();

  std::string program_directory_;
  std::unique_ptr<ScreenReaderWatch> watch_;
  AccessibilityModule* module_ = nullptr;  // closed by its own Close; the library stays mapped
  const Fl_Window* box_window_ = nullptr;
  const Fl_Input* entry_ = nullptr;
  std::string entry_name_;
  const Fl_Window* list_window_ = nullptr;
  const Fl_Browser* list_ = nullptr;
  std::string list_name_;
  const Fl_Window* history_window_ = nullptr;
  const Fl_Browser* history_list_ = nullptr;
  std::string history_name_;
};

}  // namespace quorvast::fltk

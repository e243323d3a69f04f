/*
 * Wraps the real toolkit so that a test can see and steer what the box does. Menus pass through
 * NotedMenu, which runs the real one and notes its result, dialogs go through a switch that
 * ScriptDialogs can turn to scripted answers, and a request to end the process is counted. The
 * noted menus write into the toolkit's own menu_results, so the toolkit must outlive them.
 */
#include "support/test_toolkit.h"

#include "fltk/popup_menu.h"

namespace quorvast::testing_support {
namespace {

// The real menu, its results noted.
class NotedMenu final : public PopupMenuView {
 public:
  NotedMenu(std::unique_ptr<PopupMenuView> real, std::vector<int>& results)
      : real_(std::move(real)), results_(results) {}
  int Track(MenuAnchor anchor) override {
    const int picked = real_->Track(anchor);
    // The result is noted after the real menu returns, so code that runs while the menu is open
    // does not find it yet.
    results_.push_back(picked);
    return picked;
  }

 private:
  std::unique_ptr<PopupMenuView> real_;
  std::vector<int>& results_;
};

}  // namespace

void ScriptedDialogs::ShowMessage(std::string_view text) {
  // The text is noted first, so while_message_open can already read it.
  messages.emplace_back(text);
  if (while_message_open) while_message_open();
}

std::optional<Colour> ScriptedDialogs::ChooseColour(Colour initial) {
  chooser_openings.push_back(initial);
  // No answer left counts as a cancel. A queued empty answer cancels too, but is used up.
  if (chooser_answers.empty()) return std::nullopt;
  const auto answer = chooser_answers.front();
  chooser_answers.pop_front();
  return answer;
}

TestToolkit::TestToolkit() = default;

BoxServices TestToolkit::services() {
  return {.boxes = real_,
          .histories = real_,
          .menus = *this,
          .dialogs = dialogs_,
          .shell = real_.shell(),
          .completion_sources = sources_,
          .texts = real_.edition_texts(),
          .folders = real_,
          .process_end = *this};
}

ScriptedDialogs& TestToolkit::ScriptDialogs() {
  // The script is made once; later calls return the same object with its notes and answers kept.
  if (!scripted_) {
    scripted_.emplace();
    dialogs_.SwitchTo(*scripted_);
  }
  return *scripted_;
}

void TestToolkit::EndProcess() {
  // This runs before the count goes up: during the first request end_requests is still 0.
  if (while_ending) while_ending();
  ++end_requests;
}

std::unique_ptr<PopupMenuView> TestToolkit::CreateMenuHolder(std::span<const MenuItemDesign> items) {
  auto real = real_.CreateMenuHolder(items);
  if (!real) return nullptr;
  // The pointer is taken before ownership moves to the wrapper. It owns nothing, so it must not be
  // used once that menu is gone, and a newer menu replaces it.
  menu_ = dynamic_cast<const fltk::FltkPopupMenu*>(real.get());
  return std::make_unique<NotedMenu>(std::move(real), menu_results);
}

}  // namespace quorvast::testing_support

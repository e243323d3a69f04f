/*
 * Turns the events of the box into runs, recalls, list changes and menu commands. A line to run
 * goes through RunBy, which settles its text, runs it and hands the outcome to ActOn; that reports
 * a failure, records the line and clears the box. Edits and list keys change completion_ first,
 * and ShowList then sends its state to the view. The arrow keys and completion_ share recall_,
 * which ChangeKeptLines keeps in step with the file.
 */
#include "windows/cmdline.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "settings/settings.h"
#include "windows/translated_texts.h"

namespace quorvast {

// Members are built in the order of the class: kept_lines_place_ stands before the file whose
// callback fills it, and recall_ before completion_, which is given it. The view comes last, so
// that the objects its events reach exist by then.
CmdLine::CmdLine(const BoxServices& services, Settings& settings, CloseStep close_step)
    : services_(services),
      settings_(settings),
      close_step_(std::move(close_step)),
      history_(services.histories, *this),
      menu_holder_(services.menus, services.dialogs, services.texts, *this, settings),
      kept_lines_file_(settings.files(), [this] { return KeptLinesPlace(); }),
      keeps_lines_(KeepsHistory(settings.ReadSetting(kHistorySetting))),
      completion_(services.completion_sources, recall_),
      view_(services.boxes.CreateCmdLine(*this)) {
  // Set only here, in the body, because ShowList needs view_.
  completion_.set_on_change([this] { ShowList(); });
  if (!keeps_lines_) return;
  if (auto lines = kept_lines_file_.Load()) recall_.Replace(std::move(*lines));
}

HistoryPlace CmdLine::KeptLinesPlace() const {
  if (!kept_lines_place_) kept_lines_place_ = DecideKeptLinesPlace();
  return *kept_lines_place_;
}

HistoryPlace CmdLine::DecideKeptLinesPlace() const {
  Settings::Place place = settings_.SettingsPlace();
  if (place.users) return {services_.folders.UserStateDirectory(), true};
  // Every line the user typed is no other account's to read or rewrite.
  if (settings_.files().OthersMayChange(place.folder)) {
    if (std::string users = services_.folders.UserStateDirectory(); !users.empty()) return {std::move(users), true};
  }
  return {std::move(place.folder), false};
}

// An invalid colour is dropped and the old one stays. The view takes both colours at once, so the
// unchanged one goes along.
void CmdLine::SetForeColour(Colour colour) {
  if (!IsValidColour(colour)) return;
  fore_ = colour;
  view_->SetTextColours(fore_, back_);
}

void CmdLine::SetBackColour(Colour colour) {
  if (!IsValidColour(colour)) return;
  back_ = colour;
  view_->SetTextColours(fore_, back_);
}

void CmdLine::RequestClose() {
  closing_ = true;
  view_->RequestClose();
}

void CmdLine::Close() {
  // Calling an empty std::function would throw, hence the test.
  if (close_step_) close_step_(*this);
  services_.process_end.EndProcess();
}

// A selected match wins over the typed text: with "no" typed and "notepad" selected, "notepad" is
// put into the box and returned. The line is copied out before CloseList, so nothing depends on
// the match afterwards.
std::string CmdLine::LineToRun(const std::string& text) {
  std::string line = text;
  if (const Match* selected = completion_.Selected()) {
    line = selected->line;
    view_->SetTextCaretAtEnd(line);
  }
  CloseList();
  return line;
}

RunMessages CmdLine::run_messages() const {
  const EditionTexts& texts = services_.texts;
  return {Translated(texts.catalogue, texts.not_found_message),
          Translated(texts.catalogue, texts.could_not_run_message)};
}

void CmdLine::RunBy(RunAction run, const std::string& text) {
  if (closing_) return;
  // The platform's shell, with the line's names replaced for it.
  ExpandingShell shell(services_.shell, services_.completion_sources);
  const std::string line = LineToRun(text);
  ActOn(run(line, shell), line);
  completion_.Forget();
}

void CmdLine::ActOn(const RunOutcome& outcome, std::string_view line) {
  if (outcome.result == RunResult::Exit) return RequestClose();
  // A result that RecordsLine refuses leaves the box's text, the history and the kept lines as
  // they were. A line that failed to start but is recorded gets its message first.
  if (!RecordsLine(outcome.result)) return;
  if (const std::string message = RunMessage(TranslatedReason(outcome, services_.texts.catalogue), run_messages());
      !message.empty()) {
    services_.dialogs.ShowMessage(message);
  }
  Record(line);  // as typed, untrimmed
  view_->SetText("");
}

void CmdLine::OnRun(const std::string& text) { RunBy(RunLine, text); }

void CmdLine::OnRunElevated(const std::string& text) { RunBy(RunLineElevated, text); }

void CmdLine::OnRunInTerminal(const std::string& text) { RunBy(RunLineInTerminal, text); }

void CmdLine::Record(std::string_view line) {
  history_.AddToHistory(line);
  // Read once, outside the change, so the line gets the same time whether the file or only recall_
  // takes it.
  const std::int64_t now = NowInSeconds();
  ChangeKeptLines([&](Recall& lines) { lines.Add(line, now); });
}

// `change` may be applied to the file's lines or to recall_, so it must work through its parameter
// alone.
void CmdLine::ChangeKeptLines(const std::function<void(Recall&)>& change) {
  // The file's lines, another copy's among them, once the file has taken the change;
  // else this run's own.
  auto kept = keeps_lines_ ? kept_lines_file_.Change(change) : std::nullopt;
  if (kept) {
    recall_.Replace(std::move(*kept));
  } else {
    change(recall_);
  }
}

bool CmdLine::ForgetSelectedLine() {
  const Match* selected = completion_.Selected();
  if (selected == nullptr || !selected->kept) return false;
  // A copy, since the removal and the update below replace what `selected` points at.
  const std::string line = selected->line;
  const int index = completion_.selected();
  ChangeKeptLines([&](Recall& lines) { lines.Remove(line); });
  completion_.Update(view_->Text());
  // The selection stays in its place, on the match that followed.
  const int shown = static_cast<int>(completion_.matches().size());
  // Moves down from no selection, index + 1 times at most. With index 2 and four matches left,
  // three moves end on 2; with index 4 and four left, four moves end on 3, the last; with none
  // left the loop does not run.
  for (int step = 0; step <= std::min(index, shown - 1); ++step) completion_.Move(1);
  return true;
}

void CmdLine::OnMouseDown(MouseButton button) {
  if (button == MouseButton::Right) OpenMenu(MenuAnchor::Mouse);
}

void CmdLine::OnMenuKey() { OpenMenu(MenuAnchor::Box); }

void CmdLine::OnCloseRequest() { Close(); }

void CmdLine::OnSessionEnd() { Close(); }

void CmdLine::OnTextEdited(const std::string& text) {
  completion_.Update(text);
  ShowList();
}

// False leaves the key to the box. Cases that break still need the ShowList at the end; Take and
// CloseList have already updated the view.
bool CmdLine::OnListKey(ListKey key) {
  if (!completion_.is_open()) {
    if (key != ListKey::Up && key != ListKey::Down) return false;  // Remove too: the box's own
    RecallLine(key);
    return true;
  }
  switch (key) {
    case ListKey::Up: completion_.Move(-1); break;
    case ListKey::Down: completion_.Move(1); break;
    case ListKey::Tab:
    case ListKey::RightAtEnd: {
      const Match* selected = completion_.Selected();
      // Without a selection the first match is taken; front() relies on an open list having at
      // least one.
      Take(selected ? *selected : completion_.matches().front());
      return true;
    }
    case ListKey::Escape: CloseList(); return true;
    case ListKey::Remove:
      if (!ForgetSelectedLine()) return false;
      break;
  }
  ShowList();
  return true;
}

void CmdLine::OnMatchClicked(int index) {
  // An index outside the present matches, such as -1, is ignored.
  if (index >= 0 && static_cast<std::size_t>(index) < completion_.matches().size()) {
    Take(completion_.matches()[static_cast<std::size_t>(index)]);
  }
}

void CmdLine::OnBoxLeft() { CloseList(); }

// Not before: reading the programs ahead must not slow the start.
void CmdLine::OnFirstPainted() { completion_.ReadAhead(); }

void CmdLine::RecallLine(ListKey key) {
  // The recall starts from the text now in the box; when it has no line to give, that text stays.
  const std::string shown = view_->Text();
  const auto line = key == ListKey::Up ? recall_.Back(shown) : recall_.Forward(shown);
  if (line) view_->SetTextCaretAtEnd(*line);
}

void CmdLine::Take(const Match& match) {
  const std::string line = match.line;  // the match goes with the update
  view_->SetTextCaretAtEnd(line);
  completion_.Update(line);
  ShowList();
}

void CmdLine::ShowList() {
  view_->ShowMatchKinds(completion_.Kinds());
  view_->ShowMatchIcons(completion_.Icons());
  view_->ShowMatches(completion_.ShownTexts(), completion_.selected());
}

void CmdLine::CloseList() {
  // Asked before Close changes it, so that a list already closed costs the view no update.
  const bool was_open = completion_.is_open();
  completion_.Close();
  if (was_open) ShowList();
}

void CmdLine::OpenMenu(MenuAnchor anchor) {
  view_->SetTextEnabled(false);
  // Returns only when the picked command has ended, so the box stays disabled until then.
  menu_holder_.ShowMenu(anchor);
  view_->SetTextEnabled(true);
}

}  // namespace quorvast

// When the box tells of its first paint: after the paint, once the window's thread has
// waited for messages again (Wine puts the paint on the screen only then), not from
// inside WM_PAINT, where the work it starts would run before the paint is seen.
#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

class PaintEvents final : public CmdLineEvents {
 public:
  void OnRun(const std::string&) override {}
  void OnMouseDown(MouseButton) override {}
  void OnMenuKey() override {}
  void OnCloseRequest() override {}
  void OnSessionEnd() override {}
  void OnRunElevated(const std::string&) override {}
  void OnRunInTerminal(const std::string&) override {}
  void OnTextEdited(const std::string&) override {}
  bool OnListKey(ListKey) override { return false; }
  void OnMatchClicked(int) override {}
  void OnBoxLeft() override {}
  void OnFirstPainted() override { ++first_paints; }

  int first_paints = 0;
};

// A timer's procedure has no object to tell.
bool later_timer_fired = false;
void CALLBACK OnLaterTimer(HWND, UINT, UINT_PTR, DWORD) { later_timer_fired = true; }

TEST(FirstPaint, IsToldOnceAfterThePaintNotFromInsideIt) {
  win32::Win32Toolkit toolkit;
  PaintEvents events;
  const auto view = toolkit.CreateCmdLine(events);
  const HWND box = static_cast<win32::CmdLineWindow&>(*view).hwnd();
  ASSERT_NE(box, nullptr);
  view->Show();
  UpdateWindow(box);  // the box and its edit painted now, inside this call
  EXPECT_EQ(events.first_paints, 0) << "told from inside the paint";

  ASSERT_TRUE(PumpUntil(box, [&] { return events.first_paints > 0; }));
  // A later paint, and a timer of the test's own that fires after the box's would
  // have: still told once.
  InvalidateRect(box, nullptr, TRUE);
  UpdateWindow(box);
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, OnLaterTimer);
  ASSERT_NE(timer, 0u);
  ASSERT_TRUE(PumpUntil(box, [] { return later_timer_fired; }));
  KillTimer(nullptr, timer);
  EXPECT_EQ(events.first_paints, 1);
}

}  // namespace
}  // namespace quorvast::testing_support

#include "support/box_fixture.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <stdlib.h>

#include "app/startup.h"

namespace quorvast::testing_support {
namespace {

std::string Display() {
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

std::string PathWith(const std::filesystem::path& folder) {
  const char* path = std::getenv("PATH");
  return folder.string() + ":" + (path ? path : "/usr/bin:/bin");
}

}  // namespace

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
  if (const char* previous = std::getenv(name)) previous_ = previous;
  setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
  if (previous_) {
    setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

KeyReleases::KeyReleases() { Fl::add_system_handler(Note, this); }

KeyReleases::~KeyReleases() { Fl::remove_system_handler(Note); }

int KeyReleases::Note(void* event, void* data) {
  if (static_cast<const XEvent*>(event)->type == KeyRelease) ++static_cast<KeyReleases*>(data)->count_;
  return 0;  // FLTK handles the event as usual
}

BoxTest::BoxTest()
    : settings_file_(program_folder_.path() / "cmdline.ini"),
      records_variable_("QUORVAST_RECORDS", records_.folder().string()),
      path_variable_("PATH", PathWith(programs_.path())),
      settings_([this] { return program_folder_.path().string(); }),
      cmdline_(std::make_unique<CmdLine>(toolkit_, settings_,
                                         [this](const CmdLine& window) { SaveWindowPosition(settings_, window); })),
      x_(Display()),
      input_(Display()) {
  programs_.AddRecorder("recorder");
}

void BoxTest::SetUp() {
  cmdline_->view().Show();
  const Fl_Input& text1 = box().text1();
  ASSERT_TRUE(PumpUntil([&] { return x_.ActiveWindow() == BoxXid() && Fl::focus() == &text1; }))
      << "the box is not active with the focus in it";
}

WindowId BoxTest::XidOf(const Fl_Window& window) { return fl_xid(&window); }

int BoxTest::TextHeight(int font, int size) {
  fl_font(font, size);
  return fl_height();
}

ScreenRect BoxTest::BoxOnScreen() {
  Fl::flush();
  return x_.Geometry(BoxXid());
}

std::uint32_t BoxTest::BackgroundShown() {
  const ScreenRect shown = BoxOnScreen();
  return x_.PixelAt(BoxXid(), shown.width / 2, shown.height / 2);
}

void BoxTest::Type(const std::string& text) {
  const std::string before = box().Text();
  input_.Type(text);
  EXPECT_TRUE(PumpUntil([&] { return box().Text() == before + text; })) << "typed: [" << text << "]";
}

void BoxTest::RunLine(const std::string& text) {
  box().SetText(text);
  // Enter either clears the box, or leaves a blank line in it; a key typed after it
  // shows that the box has dealt with Enter.
  input_.Keys({"Return", "period"});
  EXPECT_TRUE(PumpUntil([&] { return box().Text().ends_with("."); })) << "Enter on [" << text << "]";
  const std::string after = box().Text();
  box().SetText(after.substr(0, after.size() - 1));
}

std::vector<std::string> BoxTest::HistoryEntries() {
  std::vector<std::string> entries;
  if (const HistoryView* view = cmdline_->history().view()) {
    for (int i = 0; i < view->Count(); ++i) entries.push_back(view->EntryAt(i));
  }
  return entries;
}

}  // namespace quorvast::testing_support

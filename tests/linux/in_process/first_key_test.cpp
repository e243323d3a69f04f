// The first key of a program's name on the real FLTK box: the programs on the search
// path were read while the box was shown, and the key asks for no listing.
#include <FL/Fl_Select_Browser.H>

#include <algorithm>

#include "fltk/match_list_window.h"
#include "support/box_fixture.h"

namespace quorvast::testing_support {
namespace {

using FirstKey = BoxTest;

bool ListHolds(const fltk::FltkCmdLine& box, const std::string& entry) {
  const Fl_Select_Browser& list = box.match_list().list();
  if (!box.match_list().shown()) return false;
  for (int line = 1; line <= list.size(); ++line) {
    if (list.text(line) != nullptr && entry == list.text(line)) return true;
  }
  return false;
}

TEST_F(FirstKey, FindsTheProgramsOnThePathReadWhileTheBoxWasShown) {
  const NotedSources& noted = toolkit().noted_sources();
  const std::string folder = programs().path().string();
  const auto asked_for_the_folder = [&] {
    return std::any_of(noted.requests.begin(), noted.requests.end(),
                       [&](const ListingRequest& r) { return r.folder == folder; });
  };
  ASSERT_TRUE(PumpUntil(asked_for_the_folder)) << "the search path is read once the box is shown";
  for (const ListingRequest& request : noted.requests) {
    EXPECT_EQ(request.prefix, "") << request.folder << ": read whole, before any key";
  }
  const std::size_t asked = noted.requests.size();
  Type("recor");
  EXPECT_TRUE(PumpUntil([&] { return ListHolds(box(), "recorder"); }));
  EXPECT_EQ(noted.requests.size(), asked) << "the keys asked for no listing";
}

}  // namespace
}  // namespace quorvast::testing_support

// Which display names mean one display, for the one copy per user and display; and
// what a later copy tells the running one.
#include <gtest/gtest.h>

#include "fltk/single_copy.h"

namespace quorvast::fltk {
namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct IdentityCase {
  const char* name;
  const char* display_name;
  const char* identity;
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class DisplayIdentityOf : public testing::TestWithParam<IdentityCase> {};

TEST_P(DisplayIdentityOf, KeepsTheHostAndTheNumberOnly) {
  EXPECT_EQ(DisplayIdentity(GetParam().display_name), GetParam().identity);
}

// The screen after the dot is dropped, so :0.1 and :0 are one display. The host unix counts as
// none, but localhost is kept, so localhost:10 and :10 stay apart. A name without a colon comes
// back unchanged.
INSTANTIATE_TEST_SUITE_P(Names, DisplayIdentityOf,
                         testing::Values(IdentityCase{"Local", ":0", ":0"}, IdentityCase{"ScreenDropped", ":0.1", ":0"},
                                         IdentityCase{"UnixSocketIsLocal", "unix:0.0", ":0"},
                                         IdentityCase{"OtherNumber", ":10", ":10"},
                                         IdentityCase{"OtherHost", "example.com:10.0", "example.com:10"},
                                         IdentityCase{"ForwardedIsNotLocal", "localhost:10.0", "localhost:10"},
                                         IdentityCase{"NoColon", "somewhere", "somewhere"}),
                         [](const testing::TestParamInfo<IdentityCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// A bad number spoils the whole line and gives an empty request: a sign, a trailing letter or an
// overflow. A bad id, with a space, a tab or 201 letters, is dropped alone and the time before it
// is kept.
TEST(ActivationRequestLine, ReadsWhatALaterCopySendsAndNothingFromJunk) {
  const std::string long_id(201, 'x');
  const struct {
    std::string line;
    ActivationRequest read;
  } cases[] = {
      {"activate 1234 desktop/quorvast/7_TIME1234\n", {1234, "desktop/quorvast/7_TIME1234"}},
      {"activate 99\n", {99, ""}},
      {"activate\n", {}},  // an older copy's
      {"activate 99 two words\n", {99, ""}},
      {"activate 99 tab\there\n", {99, ""}},
      {"activate 99 " + long_id + "\n", {99, ""}},
      {"activate -1 id\n", {}},
      {"activate 99999999999999999999999 id\n", {}},
      {"activate 12x id\n", {}},
      {"open 12 id\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRequestLine(c.line), c.read) << c.line;
  // What one copy writes the other must read back equal, even a request with no time and no id.
  for (const ActivationRequest& request : {ActivationRequest{5, "a_TIME5"}, ActivationRequest{0, ""}}) {
    EXPECT_EQ(ParseRequestLine(RequestLine(request)), request) << RequestLine(request);
  }
}

// Digits must run from the last mark to the end of the id: a_TIME1_TIME22 gives 22, but a_TIME12b
// gives 0. Zero also stands for an id with no mark or no digits.
TEST(StartupIdTime, IsTheNumberAfterTheLastTimeMark) {
  const struct {
    const char* id;
    unsigned long time;
  } cases[] = {
      {"gnome-shell/quorvast/1234-0-host_TIME56789", 56789},
      {"a_TIME1_TIME22", 22},
      {"xfce4-appfinder-1", 0},
      {"a_TIME", 0},
      {"a_TIME12b", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeOfStartupId(c.id), c.time) << c.id;
}

}  // namespace
}  // namespace quorvast::fltk

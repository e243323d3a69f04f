// Which display names mean one display, for the one copy per user and display.
#include <gtest/gtest.h>

#include "platform/fltk/single_copy.h"

namespace quorvast::fltk {
namespace {

struct IdentityCase {
  const char* name;
  const char* display_name;
  const char* identity;
};

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class DisplayIdentityOf : public testing::TestWithParam<IdentityCase> {};

TEST_P(DisplayIdentityOf, KeepsTheHostAndTheNumberOnly) {
  EXPECT_EQ(DisplayIdentity(GetParam().display_name), GetParam().identity);
}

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

}  // namespace
}  // namespace quorvast::fltk

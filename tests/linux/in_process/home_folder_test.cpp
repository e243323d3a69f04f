// The user's home folder, which the settings' folder and the completion of "~" both
// take: $HOME when it is absolute, else the password database's.
#include "posix/home_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace quorvast::fltk {
namespace {

// Sets HOME (or removes it) for one test, and puts it back afterwards.
class HomeVariable {
 public:
  explicit HomeVariable(const std::optional<std::string>& value) {
    if (const char* old = getenv("HOME")) old_ = old;
    if (value) {
      setenv("HOME", value->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }
  ~HomeVariable() {
    if (old_) {
      setenv("HOME", old_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }
  HomeVariable(const HomeVariable&) = delete;
  HomeVariable& operator=(const HomeVariable&) = delete;

 private:
  std::optional<std::string> old_;
};

struct HomeCase {
  const char* name;
  std::optional<std::string> home;  // nothing: not set
  bool from_variable;               // else from the password database
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class UserHomeFolderTest : public testing::TestWithParam<HomeCase> {};

TEST_P(UserHomeFolderTest, TakesAnAbsoluteHomeElseThePasswordDatabase) {
  const HomeCase& c = GetParam();
  const passwd* user = getpwuid(getuid());
  const std::string database = user != nullptr && user->pw_dir[0] == '/' ? user->pw_dir : "";
  const HomeVariable home(c.home);
  EXPECT_EQ(posix::UserHomeFolder(), c.from_variable ? *c.home : database);
}

INSTANTIATE_TEST_SUITE_P(Homes, UserHomeFolderTest,
                         testing::Values(HomeCase{"Absolute", "/home/ann q", true}, HomeCase{"Root", "/", true},
                                         HomeCase{"Relative", "home/ann", false}, HomeCase{"Empty", "", false},
                                         HomeCase{"NotSet", std::nullopt, false}),
                         [](const testing::TestParamInfo<HomeCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace quorvast::fltk

// The start's claim to be the one copy, over a claim that answers as told and notes
// what it is asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/single_copy.h"

namespace quorvast {
namespace {

class NotingClaim final : public SingleCopyClaim {
 public:
  explicit NotingClaim(bool granted) : granted_(granted) {}
  bool ClaimSingleCopy() override {
    calls.push_back("claim");
    return granted_;
  }
  bool ActivateRunningCopy() override {
    calls.push_back("activate");
    return true;
  }
  std::vector<std::string> calls;

 private:
  bool granted_;
};

TEST(ClaimOnlyCopy, TheOnlyCopyGoesOnAndASecondBringsTheFirstForward) {
  NotingClaim first(true);
  EXPECT_TRUE(ClaimOnlyCopy(first));
  EXPECT_EQ(first.calls, std::vector<std::string>{"claim"});

  NotingClaim second(false);
  EXPECT_FALSE(ClaimOnlyCopy(second));
  EXPECT_EQ(second.calls, (std::vector<std::string>{"claim", "activate"}));
}

}  // namespace
}  // namespace quorvast

// The tests of the box in this process: all of them on one X server of their own,
// since FLTK opens its display once for the life of a process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "support/x_server.h"

namespace {

class OwnDisplay final : public testing::Environment {
 public:
  void SetUp() override {
    server_ = std::make_unique<quorvast::testing_support::XServer>();
    setenv("DISPLAY", server_->display().c_str(), 1);
  }
  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<quorvast::testing_support::XServer> server_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new OwnDisplay);  // gtest owns it
  return RUN_ALL_TESTS();
}

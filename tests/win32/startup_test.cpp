// Start-up on the Windows test display, one 2560 x 1024 monitor (38400 x 15360
// twips): the cases of tests/shared/startup_test.cpp that need its width.
#include "shared/startup_test.h"

namespace quorvast::testing_support {
namespace {

INSTANTIATE_TEST_SUITE_P(WideScreen, StartupTest,
                         ::testing::Values(StartupCase{"LeftBeyond16Bits", Ini("top= 5475\r\nleft= 35000\r\n"),
                                                       TwipPoint{35000, kDesignTop}},
                                           StartupCase{"PartlyOffTheRight", Ini("top= 5475\r\nleft= 36900\r\n"),
                                                       TwipPoint{36900, kDesignTop}}),
                         [](const ::testing::TestParamInfo<StartupCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace quorvast::testing_support

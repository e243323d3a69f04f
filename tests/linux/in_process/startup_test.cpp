// Start-up on the Linux test display, one 1280 x 1024 screen at 100 dpi (18432 x
// 14746 twips): the cases of tests/shared/startup_test.cpp that need its width.
#include "shared/startup_test.h"

namespace quorvast::testing_support {
namespace {

INSTANTIATE_TEST_SUITE_P(
    NarrowScreen, StartupTest,
    ::testing::Values(StartupCase{"LeftBeyond16BitsIsOffTheScreen", Ini("top= 5475\r\nleft= 35000\r\n"), std::nullopt},
                      StartupCase{"PartlyOffTheRight", Ini("top= 5475\r\nleft= 18000\r\n"),
                                  TwipPoint{18000, kDesignTop}}),
    [](const ::testing::TestParamInfo<StartupCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace quorvast::testing_support

// Start-up over a table of settings files, on either edition. The tables whose
// expectations depend on the size of the test screen are instantiated per platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/shared_box_test.h"

namespace quorvast::testing_support {

struct StartupCase {
  const char* name;
  std::string file;                 // cmdline.ini as the box finds it; empty for no file
  std::optional<TwipPoint> placed;  // where the box shows, in whole twips; none: centred
  Colour fore = kWindowTextColour;
  Colour back = kWindowColour;
};

inline void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

inline std::string Ini(std::string_view lines) { return "[Cmdline]\r\n" + std::string(lines); }

inline constexpr float kDesignLeft = kCmdLine.window.left;
inline constexpr float kDesignTop = kCmdLine.window.top;

class StartupTest : public SharedBoxTest, public ::testing::WithParamInterface<StartupCase> {};

}  // namespace quorvast::testing_support

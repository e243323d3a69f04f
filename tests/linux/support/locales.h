// Locales of the tests' own: a system may have none but C made.
#pragma once

#include <string>

namespace quorvast::testing_support {

// A folder for LOCPATH that holds the locale de_DE.UTF-8, made with localedef once for
// the process (from the package locales); empty when it could not be made.
std::string GermanLocaleFolder();

}  // namespace quorvast::testing_support

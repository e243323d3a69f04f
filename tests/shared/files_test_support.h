// What the tests of each platform's files share: a folder of the test's own with the
// settings file in it, the texts that a replace swaps, and the cases of a step of a
// read or a replace that fails (`Step` names the steps of the platform's calls).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings_test_support.h"
#include "platform/files.h"

namespace quorvast::testing_support {

inline const std::string kOldSettings = "[Cmdline]\r\ntop=1\r\n";
inline const std::string kNewSettings = "[Cmdline]\r\ntop=2\r\nleft=3\r\n";

template <typename Step>
struct ReplaceCase {
  const char* name;
  Step failing;
  bool replaced;
};

template <typename Step>
struct ReadCase {
  const char* name;
  Step failing;
  FileRead::Outcome outcome;
};

template <typename Step>
void PrintTo(const ReplaceCase<Step>& c, std::ostream* os) {
  *os << c.name;
}
template <typename Step>
void PrintTo(const ReadCase<Step>& c, std::ostream* os) {
  *os << c.name;
}

class FilesTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.path() / "cmdline.ini"; }
  std::string Path() const { return TestFolder::Utf8Of(File()); }
  // The names in the folder: no new file may be left beside the settings file.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  TestFolder folder_;
};

}  // namespace quorvast::testing_support

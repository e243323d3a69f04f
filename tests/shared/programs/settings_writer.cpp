// A program for the durability tests: it writes cmdline.ini in the folder it is given
// through the program's own settings code.
// Usage: settings_writer FOLDER
//   swaps the value of "pad" between the two texts of settings_writer.h again and
//   again, until it is killed; it prints a line on standard output once it starts.
// Usage: settings_writer FOLDER NAME COUNT
//   for each n from 1 to COUNT writes n to the key NAME and "NAME n" to the key
//   "last", which it shares with another writer; then ends with 0.
#include "shared/settings_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "settings/settings.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) return 2;
  const std::string folder = argv[1];
  const quorvast::Settings settings(quorvast::SystemFiles(), [&folder] { return folder; });
  if (argc == 4) {
    const std::string name = argv[2];
    const unsigned long count = std::strtoul(argv[3], nullptr, 10);
    for (unsigned long n = 1; n <= count; ++n) {
      settings.WriteSetting(name, std::to_string(n));
      settings.WriteSetting(quorvast::testing_support::kSharedKey, name + " " + std::to_string(n));
    }
    return 0;
  }
  const std::string values[] = {quorvast::testing_support::WriterValue(false),
                                quorvast::testing_support::WriterValue(true)};
  std::puts("writing");
  std::fflush(stdout);
  for (unsigned round = 1;; ++round) settings.WriteSetting("pad", values[round % 2]);
}

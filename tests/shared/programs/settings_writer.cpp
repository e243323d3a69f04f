// A program for the durability tests: it writes cmdline.ini in the folder it is given
// through the program's own settings code, again and again, swapping the value of
// "pad" between the two texts of settings_writer.h, until it is killed. It prints a
// line on standard output once it starts writing.
// Usage: settings_writer FOLDER
#include "shared/settings_writer.h"

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "settings/settings.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  const quorvast::Settings settings(quorvast::SystemFiles(), [&folder] { return folder; });
  const std::string values[] = {quorvast::testing_support::WriterValue(false),
                                quorvast::testing_support::WriterValue(true)};
  std::puts("writing");
  std::fflush(stdout);
  for (unsigned round = 1;; ++round) settings.WriteSetting("pad", values[round % 2]);
}

// A program for the durability tests: it writes cmdline.ini, or the kept lines' file,
// in the folder it is given through the program's own settings code.
// Usage: settings_writer FOLDER
//   swaps the value of "pad" between the two texts of settings_writer.h again and
//   again, until it is killed; it prints a line on standard output once it starts.
// Usage: settings_writer FOLDER NAME COUNT
//   for each n from 1 to COUNT writes n to the key NAME and "NAME n" to the key
//   "last", which it shares with another writer; then ends with 0.
// Usage: settings_writer FOLDER NAME COUNT lines [slow]
//   for each n from 1 to COUNT adds the line "NAME n" to the kept lines' file, as the
//   box adds a line it runs, on a slow disk when asked (WriterFiles); then ends with 0,
//   or with 1 when a line could not be added.
#include "shared/settings_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command/history_file.h"
#include "platform/files.h"
#include "settings/settings.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc == 3 || argc > 6) return 2;
  const std::string folder = argv[1];
  const quorvast::Settings settings(quorvast::SystemFiles(), [&folder] { return folder; });
  if (argc >= 5) {
    if (std::string(argv[4]) != "lines" || (argc == 6 && std::string(argv[5]) != "slow")) return 2;
    const std::string name = argv[2];
    const unsigned long count = std::strtoul(argv[3], nullptr, 10);
    const quorvast::HistoryFile kept(quorvast::testing_support::WriterFiles(argc == 6),
                                     [&folder] { return quorvast::HistoryPlace{folder}; });
    for (unsigned long n = 1; n <= count; ++n) {
      const auto added = kept.Change(
          [&](quorvast::Recall& lines) { lines.Add(name + " " + std::to_string(n), static_cast<std::int64_t>(n)); });
      if (!added) return 1;
    }
    return 0;
  }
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

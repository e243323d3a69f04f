// What the settings writer (programs/settings_writer.cpp) writes, for the tests that
// kill it at random moments: the settings file swaps between two texts of different
// lengths, and must always be one or the other, whole; and for the tests that run two
// writers at once, each counting up its own key and writing the key they share.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "command/history_file.h"

namespace quorvast {
class Files;
}

namespace quorvast::testing_support {

// The writer's value in its first and its second text: long enough that a write takes
// a while, so that kills land inside writes too.
inline std::string WriterValue(bool second) { return second ? std::string(70000, 'b') : std::string(40000, 'a'); }

// The key that two writers counting at once both write.
inline constexpr const char* kSharedKey = "last";

// The whole file with that value.
inline std::string WriterFile(bool second) { return "[Cmdline]\r\npad=" + WriterValue(second) + "\r\n"; }

// The writers adding kept lines, and how many each adds: all of them fit in the file.
// The first is on a slow disk: the flush of its first write takes three seconds,
// longer than a writer waits for a lock, while the others write.
inline constexpr const char* kLineWriters[] = {"slow", "a", "b"};
inline constexpr unsigned long kLinesOfEach = 100;
static_assert(std::size(kLineWriters) * kLinesOfEach <= Recall::kMostLines);
inline constexpr unsigned kSlowFlushes = 1;
inline constexpr unsigned kSlowFlushSeconds = 3;

// What follows the count on the line writer's command line.
inline std::string LineWriterMode(std::string_view name) { return name == kLineWriters[0] ? "lines slow" : "lines"; }

// The files that the writer writes through: the system's, or those of a slow disk
// (kSlowFlushes flushes of kSlowFlushSeconds first). Each edition's tests make them.
const Files& WriterFiles(bool slow_disk);

// The entries of a kept lines' file as "<count> <line>", sorted.
inline std::vector<std::string> SortedEntries(std::string_view text) {
  std::vector<std::string> entries;
  for (const KeptLine& kept : ParseHistory(text)) entries.push_back(std::to_string(kept.count) + " " + kept.line);
  std::sort(entries.begin(), entries.end());
  return entries;
}

// SortedEntries of the file that the line writers leave: each of their lines once.
inline std::vector<std::string> AllWritersLines() {
  std::vector<std::string> entries;
  for (const char* name : kLineWriters) {
    for (unsigned long n = 1; n <= kLinesOfEach; ++n)
      entries.push_back("1 " + std::string(name) + " " + std::to_string(n));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace quorvast::testing_support

/*
 * Reads back what recorder programs wrote, one file for each start, and makes the temporary
 * folders that hold records and test programs. Records::Read scans its folder afresh at every call
 * and hands each file to Parse, and WaitForCount repeats that until enough files are there.
 * Nothing is cached, so a caller sees new records without any notice. The folders go when their
 * TempFolder objects do.
 */
#include "support/records.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/child_process.h"

namespace quorvast::testing_support {
namespace {

// Reads lines of a key, a space and a value. Arguments carry their length: for "arg 5:a b c" the
// length is 5, the colon is skipped and five bytes are taken, so spaces and line ends inside an
// argument survive.
Record Parse(std::istream& in) {
  Record record;
  std::string key;
  while (in >> key) {
    in.get();  // the space
    if (key == "arg") {
      std::size_t length = 0;
      in >> length;
      in.get();  // the colon
      std::string argument(length, '\0');
      in.read(argument.data(), static_cast<std::streamsize>(length));
      record.argv.push_back(argument);
    } else if (key == "fd") {
      int fd = 0;
      in >> fd;
      record.fds.insert(fd);
    } else if (key == "stdin") {
      std::getline(in, record.stdin_target);
      // getline has already taken the line's end; the ignore at the foot of the loop would eat the
      // first letter of the next key.
      continue;
    } else if (key == "cwd") {
      std::getline(in, record.cwd);
      continue;
    } else if (key == "startup_id") {
      // emplace fills the optional before the read, so a variable set to nothing differs from one
      // that was not set.
      std::getline(in, record.startup_id.emplace());
      continue;
    } else if (key == "pid") {
      in >> record.pid;
    } else if (key == "ppid") {
      in >> record.ppid;
    } else if (key == "sid") {
      in >> record.sid;
    }
    in.ignore(1);  // the line's end
  }
  return record;
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvast-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in `pattern`, which is why the path is taken
  // from there afterwards.
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The form with an error code does not throw for a file that cannot be removed, as a destructor
  // must not.
  std::filesystem::remove_all(path_, ignored);
}

std::vector<Record> Records::Read() const {
  std::vector<std::pair<std::filesystem::file_time_type, Record>> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder())) {
    // Names with a leading dot do not count as complete records.
    if (entry.path().filename().string().starts_with(".")) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    found.emplace_back(entry.last_write_time(), Parse(file));
  }
  // Only the times are compared; records with the same write time may come in either order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Record> records;
  for (auto& [time, record] : found) records.push_back(std::move(record));
  return records;
}

bool Records::WaitForCount(std::size_t count) const {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // More records than asked for also count, and a count of 0 returns at once.
  while (Read().size() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

void ProgramFolder::AddRecorder(const std::string& name) const {
  // A link lets one program run under many names. It throws when `name` is already in the folder.
  std::filesystem::create_symlink(RecorderProgram(), path() / name);
}

void ProgramFolder::AddFile(const std::string& name, const std::string& content, bool executable) const {
  const auto file = path() / name;
  // The file is closed at the end of this statement; Linux refuses to run a file that is still
  // open for writing.
  std::ofstream(file, std::ios::binary) << content;
  using std::filesystem::perms;
  std::filesystem::permissions(file, executable ? perms::owner_all : perms::owner_read | perms::owner_write);
}

std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    // getline has removed the LF, so a CR LF line still ends in its CR here.
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::filesystem::path RecorderProgram() { return QUORVAST_RECORDER; }

std::filesystem::path BoxProgram() { return QUORVAST_PROGRAM; }

std::filesystem::path StallFolderLibrary() { return QUORVAST_STALL_FOLDER_LIBRARY; }

}  // namespace quorvast::testing_support

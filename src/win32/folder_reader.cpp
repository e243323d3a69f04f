#include "win32/folder_reader.h"

#include <utility>

#include "win32/system_folders.h"
#include "win32/text.h"

namespace quorvast::win32 {
namespace {

constexpr std::int64_t kSettledUnits = 40000000;  // of 100 ns: four seconds
constexpr std::size_t kEntriesBetweenClocks = 16;

std::int64_t FileTimeUnits(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

std::int64_t CounterNow() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

std::int64_t DeadlineIn(std::int64_t microseconds) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  // Unsigned: the program has that division already (the signed one is more code).
  const auto ticks =
      static_cast<std::uint64_t>(frequency.QuadPart) * static_cast<std::uint64_t>(microseconds) / 1000000u;
  return CounterNow() + static_cast<std::int64_t>(ticks);
}

bool OnLocalDisk(const std::string& folder) {
  if (folder.size() >= 2 && (folder[0] == '\\' || folder[0] == '/') && folder[1] == folder[0]) return false;  // a share
  std::wstring root;
  if (folder.size() >= 2 && folder[1] == ':') root = {static_cast<wchar_t>(folder[0]), L':', L'\\'};
  // Without a drive, the current folder's.
  const UINT type = GetDriveTypeW(root.empty() ? nullptr : root.c_str());
  return type == DRIVE_FIXED || type == DRIVE_RAMDISK;
}

FolderReader::FolderReader(const ListingRequest& request, bool large_fetch)
    : request_(request), large_fetch_(large_fetch) {}

bool FolderReader::Open() {
  opened_ = true;
  std::wstring pattern = NativeSystemPath(Widen(request_.folder));
  WIN32_FILE_ATTRIBUTE_DATA folder_info{};
  if (GetFileAttributesExW(pattern.c_str(), GetFileExInfoStandard, &folder_info)) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // A time this recent may be shared by a change still to come (FAT keeps two
    // seconds' steps): unknown, so that the next listing reads the folder again.
    const std::int64_t changed = FileTimeUnits(folder_info.ftLastWriteTime);
    if (FileTimeUnits(now) - changed >= kSettledUnits) listing_.changed_at = changed;
  }
  listing_.whole = true;
  if (listing_.changed_at != 0 && listing_.changed_at == request_.unless_changed_at) {
    listing_.unchanged = true;
    return true;
  }
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/' && pattern.back() != L':') pattern += L'\\';
  // The system's match ignores case as the rules do, and may give more (short names).
  pattern += Widen(request_.prefix);
  pattern += L'*';
  search_.reset(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found_, FindExSearchNameMatch, nullptr,
                                 large_fetch_ ? FIND_FIRST_EX_LARGE_FETCH : 0));
  return !search_;  // missing, empty or closed to the user
}

bool FolderReader::Keep() {
  const wchar_t* const found = found_.cFileName;
  if (found[0] == L'.' && (found[1] == L'\0' || (found[1] == L'.' && found[2] == L'\0'))) return false;  // "." and ".."
  std::string name = Narrow(found);
  if (!NameStartsWith(name, request_.prefix, kWindowsCompletion)) return false;
  if (kept_ == request_.bound) {
    listing_.whole = false;
    return true;
  }
  const bool folder = (found_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  listing_.entries.push_back({std::move(name), folder ? FolderEntry::Kind::Folder : FolderEntry::Kind::File});
  ++kept_;
  return false;
}

bool FolderReader::Read(std::int64_t deadline, std::size_t most) {
  if (!opened_ && Open()) return true;
  // Here and at each return of false, `found_` holds an entry not looked at yet.
  for (std::size_t looked = 1;; ++looked) {
    if (Keep() || !FindNextFileW(search_.get(), &found_)) {
      search_.reset();
      return true;
    }
    if (looked >= most) return false;
    if (deadline != 0 && looked % kEntriesBetweenClocks == 0 && CounterNow() >= deadline) return false;
  }
}

}  // namespace quorvast::win32

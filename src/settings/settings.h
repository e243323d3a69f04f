// The box's settings: the section "Cmdline" of cmdline.ini, beside the program where
// that folder is the user's own, else in the user's settings folder.
// The file is opened and closed by every single read or write; nothing of it is cached.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvast {

class Files;

inline constexpr std::string_view kSettingsSection = "Cmdline";
inline constexpr std::string_view kSettingsFileName = "cmdline.ini";

struct SettingValue {
  std::int16_t count = 0;  // characters read; 0 means the key has no value
  std::string text;        // the value without leading and trailing spaces
  bool present = false;    // the key stands in the section, with or without a value
};

class Settings {
 public:
  // The file is reached through `files`. `program_directory` gives the folder of the
  // running program and `user_directory`, when given, the user's own folder for the
  // program's settings (both UTF-8); they are asked afresh for every read and write.
  Settings(const Files& files, std::function<std::string()> program_directory,
           std::function<std::string()> user_directory = {});

  // The file that writes go to. cmdline.ini beside the program when a file there is
  // the user's alone (Files::IsUsersOwnPlace; or no user's folder is given): a copy of
  // the user's own. Else, as for an installed or a shared program, cmdline.ini in the
  // user's folder, which the first write makes as a copy of the file beside the
  // program (if there is one), and which is read from then on; until then the file
  // beside the program is read. Beside the program still when the user's folder is not
  // known. Decided afresh every time, so that the reads and the writes of one moment
  // agree, unless a HeldPlace holds it. Empty when the folder is not known, which no
  // read or write finds.
  std::string SettingsPath() const;

  // The value of `key`, at most 127 characters of it, as the Windows profile functions
  // read it (see private_profile.h). The count is of the bytes of the stored text (one
  // per character for the ASCII numbers stored here), spaces around the text included
  // when quotes kept them. A missing or unreadable file, section or key, and a key with
  // nothing after its equals sign, give count 0; only the key with nothing after its
  // equals sign is present.
  SettingValue ReadSetting(std::string_view key) const;

  // Stores `text` under `key`, creating the file and the section when missing; an
  // empty text leaves the key with nothing after its equals sign. A failed write is
  // lost without notice.
  void WriteSetting(std::string_view key, std::string_view text) const;

  // The folder and file that writes go to, and whether they are the user's; and the
  // file beside the program that stands for the user's until the user's is made. The
  // files that lie beside cmdline.ini ask for the folder here.
  struct Place {
    std::string folder;
    std::string file;
    bool users = false;
    std::string origin;
  };
  Place SettingsPlace() const;
  const Files& files() const { return files_; }

  // The place decided once for the reads and writes of one moment (a start, a close, a
  // menu choice that writes two keys), which would otherwise each decide it again:
  // while one lives, every read and write of `settings` uses the place decided when it
  // was made. Each read and write still opens and closes the file. A HeldPlace made
  // while another lives holds nothing of its own, and the first one's ending lets go.
  class HeldPlace {
   public:
    explicit HeldPlace(const Settings& settings);
    ~HeldPlace();
    HeldPlace(const HeldPlace&) = delete;
    HeldPlace& operator=(const HeldPlace&) = delete;

   private:
    const Settings& settings_;
    bool holds_;
  };

 private:
  Place DecidePlace() const;

  const Files& files_;
  std::function<std::string()> program_directory_;
  std::function<std::string()> user_directory_;
  mutable std::optional<Place> held_place_;
};

}  // namespace quorvast

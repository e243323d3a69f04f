/*
 * Reads a compiled message catalogue into pairs of English text and translation. The constructor
 * lets MoReader settle the byte order first, since every later number depends on it, then takes
 * the count and the two table positions and reads both tables in step. The pairs are views into
 * the given bytes, and Find goes through them in file order.
 */
#include "text/mo_catalogue.h"

#include <optional>

namespace quorvast {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kHeaderSize = 28;

class MoReader {
 public:
  explicit MoReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  // Sets the byte order from the magic number; false when it is not there.
  bool ReadMagic() {
    // Word checks no bounds itself, so the size must be tested before the first read.
    if (bytes_.size() < kHeaderSize) return false;
    if (Word(0) == kMagic) return true;
    swapped_ = true;
    return Word(0) == kMagic;
  }

  std::optional<std::uint32_t> WordAt(std::size_t at) const {
    // Subtracting after the first test can't wrap, where at + 4 could.
    if (at > bytes_.size() || bytes_.size() - at < 4) return std::nullopt;
    return Word(at);
  }

  // The string of the table entry `index` of the table at `table`.
  std::optional<std::string_view> StringAt(std::uint32_t table, std::uint32_t index) const {
    const std::size_t entry = std::size_t{table} + std::size_t{index} * 8;
    const auto length = WordAt(entry);
    const auto offset = WordAt(entry + 4);
    // The "<=" keeps one byte for the closing NUL: of 100 bytes, offset 90 with length 9 passes
    // and the NUL must be byte 99; length 10 fails.
    if (!length || !offset || *offset > bytes_.size() || bytes_.size() - *offset <= *length) return std::nullopt;
    if (bytes_[std::size_t{*offset} + *length] != 0) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + *offset, *length);
  }

 private:
  std::uint32_t Word(std::size_t at) const {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      // Unswapped means lowest byte first, whatever the machine: DE 12 04 95 reads as 0x950412de.
      const std::size_t byte = swapped_ ? at + i : at + 3 - i;
      word = (word << 8) | bytes_[byte];
    }
    return word;
  }

  std::span<const unsigned char> bytes_;
  bool swapped_ = false;
};

}  // namespace

MoCatalogue::MoCatalogue(std::span<const unsigned char> bytes) {
  MoReader reader(bytes);
  if (!reader.ReadMagic()) return;
  const auto count = reader.WordAt(8);
  const auto originals = reader.WordAt(12);
  const auto translations = reader.WordAt(16);
  // A table entry takes 8 bytes, so a higher count can't fit; this also bounds the loop.
  if (!count || !originals || !translations || *count > bytes.size() / 8) return;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto english = reader.StringAt(*originals, i);
    const auto translation = reader.StringAt(*translations, i);
    if (!english || !translation) {
      messages_.clear();
      return;
    }
    // A NUL inside the English text parts singular from plural, and '\x04' ends a context.
    const bool plain = !english->empty() && english->find('\0') == std::string_view::npos &&
                       english->find('\x04') == std::string_view::npos;
    if (plain) messages_.emplace_back(*english, *translation);
  }
}

std::optional<std::string_view> MoCatalogue::Find(std::string_view english) const {
  for (const auto& [original, translation] : messages_) {
    if (original == english) return translation;
  }
  return std::nullopt;
}

}  // namespace quorvast

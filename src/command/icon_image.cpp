/*
 * Decides from a file's bytes alone whether they are a PNG or an XPM that may be decoded, and of
 * what size. CheckIconImage refuses too many bytes first, then lets the first bytes choose the
 * path: the PNG signature leads to a look at the header's fixed places, anything else to a full
 * reading of the XPM text. On the XPM path each number is bounded before it is used as a count or
 * a length, and the strings go out in the result.
 */
#include "command/icon_image.h"

#include <charconv>
#include <cstdint>

namespace quorvast {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Does not check the range: the caller must know that at + 4 bytes are there, as PngOf does by
// asking for 33 (the signature's 8, then 4 of length, 4 of type, 13 of data and 4 of checksum).
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Takes 64 bits so that a number from either format is compared before it is narrowed; a side that
// passes fits an int.
bool IsSide(std::uint64_t side) { return side >= 1 && side <= static_cast<std::uint64_t>(kMostIconSide); }

std::optional<IconImage> PngOf(std::string_view bytes) {
  // The signature, then the IHDR chunk first: its length (13), its type, the width
  // and the height.
  if (bytes.size() < 33 || bytes.substr(12, 4) != "IHDR" || BigEndian32(bytes, 8) != 13) return std::nullopt;
  const std::uint32_t width = BigEndian32(bytes, 16);
  const std::uint32_t height = BigEndian32(bytes, 20);
  if (!IsSide(width) || !IsSide(height)) return std::nullopt;
  IconImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  return image;
}

// The C strings of an XPM's text, comments passed over; nothing for a string left open.
std::optional<std::vector<std::string>> XpmStrings(std::string_view text) {
  std::vector<std::string> strings;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "/*") {
      const auto end = text.find("*/", i + 2);
      if (end == std::string_view::npos) return std::nullopt;
      i = end + 1;
    } else if (text[i] == '"') {
      const auto end = text.find('"', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      strings.emplace_back(text.substr(i + 1, end - i - 1));
      i = end;
    }
  }
  return strings;
}

// The numbers at the start of an XPM's values string: width, height, colours, characters a pixel.
std::optional<std::vector<std::uint64_t>> ValuesOf(std::string_view values) {
  std::vector<std::uint64_t> numbers;
  while (numbers.size() < 4) {
    const auto start = values.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    values.remove_prefix(start);
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(values.data(), values.data() + values.size(), number);
    // A sign or a letter is an error here, as from_chars takes bare digits for an unsigned number.
    // What follows the fourth number is not looked at.
    if (error != std::errc() || number > 0xFFFFFFFFu) return std::nullopt;
    numbers.push_back(number);
    values.remove_prefix(static_cast<std::size_t>(end - values.data()));
  }
  return numbers;
}

std::optional<IconImage> XpmOf(std::string_view bytes) {
  if (!bytes.starts_with("/* XPM */")) return std::nullopt;
  // A zero byte would end a string early for a reader that takes it as a C string, after its full
  // length was checked here.
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  auto strings = XpmStrings(bytes);
  if (!strings || strings->empty()) return std::nullopt;
  const auto values = ValuesOf(strings->front());
  if (!values) return std::nullopt;
  if (!IsSide((*values)[0]) || !IsSide((*values)[1]) || ((*values)[3] != 1 && (*values)[3] != 2)) return std::nullopt;
  const std::size_t per_pixel = static_cast<std::size_t>((*values)[3]);
  // One character can tell 256 colours apart, two 256 * 256 = 65536.
  if ((*values)[2] < 1 || (*values)[2] > (per_pixel == 1 ? 256u : 65536u)) return std::nullopt;
  // All bounded now, so that they fit a size on any system.
  const auto width = static_cast<std::size_t>((*values)[0]);
  const auto height = static_cast<std::size_t>((*values)[1]);
  const auto colours = static_cast<std::size_t>((*values)[2]);
  // The values "16 16 3 1" need 1 + 3 + 16 = 20 strings, and each of the 16 rows at least 16 * 1
  // characters.
  if (strings->size() < 1 + colours + height) return std::nullopt;
  for (std::size_t i = 1; i <= colours; ++i) {
    if ((*strings)[i].size() < per_pixel + 2) return std::nullopt;
  }
  for (std::size_t row = 0; row < height; ++row) {
    if ((*strings)[1 + colours + row].size() < width * per_pixel) return std::nullopt;
  }
  // Strings after the last row are dropped, so that the count is exactly what the values say.
  strings->resize(1 + colours + height);
  IconImage image;
  image.format = IconImage::Format::Xpm;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.xpm_strings = std::move(*strings);
  return image;
}

}  // namespace

std::optional<IconImage> CheckIconImage(std::string_view bytes) {
  if (bytes.size() > kMostIconFileBytes) return std::nullopt;
  if (bytes.starts_with(kPngSignature)) return PngOf(bytes);
  return XpmOf(bytes);
}

}  // namespace quorvast

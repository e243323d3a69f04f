/*
 * Turns a profile's bytes into text in which ASCII delimiters can be searched for byte by byte,
 * and turns changed text back into bytes of the same encoding. DecodeProfile notes the byte order
 * and an odd last byte in a ProfileText, and EncodeProfile needs that same ProfileText to restore
 * them. In between, a surrogate pair is held as one code point, while a lone surrogate passes
 * through both directions as a code point of its own.
 */
#include "settings/profile_encoding.h"

#include <cstdint>

namespace quorvast {
namespace {

constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The size of `point` picks one to four bytes, and each byte after the first carries six bits:
// 0x20AC gives E2 82 AC. Surrogates are not refused, because DecodeProfile passes unpaired ones.
void AppendUtf8(std::string& text, std::uint32_t point) {
  const auto byte = [&text](std::uint32_t value) { text += static_cast<char>(static_cast<unsigned char>(value)); };
  if (point < 0x80) {
    byte(point);
  } else if (point < 0x800) {
    byte(0xC0 | (point >> 6));
    byte(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    byte(0xE0 | (point >> 12));
    byte(0x80 | ((point >> 6) & 0x3F));
    byte(0x80 | (point & 0x3F));
  } else {
    byte(0xF0 | (point >> 18));
    byte(0x80 | ((point >> 12) & 0x3F));
    byte(0x80 | ((point >> 6) & 0x3F));
    byte(0x80 | (point & 0x3F));
  }
}

// The next code point of UTF-8 `text` at `pos` (a surrogate's too), advancing `pos`;
// nothing at a byte where no well-formed sequence starts.
std::optional<std::uint32_t> NextPoint(std::string_view text, std::size_t& pos) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])); };
  const std::uint32_t first = at(pos);
  if (first < 0x80) {
    ++pos;
    return first;
  }
  const std::size_t length = (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : (first & 0xF8) == 0xF0 ? 4 : 0;
  // Length 0 means a stray continuation byte or a lead of F8 and above. The size check keeps the
  // loop below from reading past the end of the text.
  if (length == 0 || pos + length > text.size()) return std::nullopt;
  // The least code point that needs `length` bytes: fewer would do for any smaller one.
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Strips the length marker from the lead byte, leaving five bits for length 2, four for 3 and
  // three for 4.
  std::uint32_t point = first & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((at(pos + i) & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (at(pos + i) & 0x3F);
  }
  // C0 80 yields 0, less than the 0x80 that two bytes call for, so it is refused. `pos` has not
  // moved yet at any failure.
  if (point < kLeast[length] || point > 0x10FFFF) return std::nullopt;
  pos += length;
  return point;
}

}  // namespace

ProfileText DecodeProfile(std::string_view bytes) {
  ProfileText decoded;
  const bool little = bytes.starts_with(kLittleEndianMark);
  if (!little && !bytes.starts_with(kBigEndianMark)) {
    decoded.text = std::string(bytes);
    return decoded;
  }
  decoded.encoding = little ? ProfileEncoding::Utf16LittleEndian : ProfileEncoding::Utf16BigEndian;
  bytes.remove_prefix(2);
  if (bytes.size() % 2 != 0) {
    decoded.odd_byte = std::string(bytes.substr(bytes.size() - 1));
    bytes.remove_suffix(1);
  }
  const auto unit = [&](std::size_t index) {
    const auto first = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * index]));
    const auto second = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * index + 1]));
    return little ? first | (second << 8) : (first << 8) | second;
  };
  const std::size_t units = bytes.size() / 2;
  decoded.text.reserve(3 * units);  // the most UTF-8 that a UTF-16 unit takes
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t high = unit(i);
    if (IsHighSurrogate(high) && i + 1 < units && IsLowSurrogate(unit(i + 1))) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of `i` skips the low
      // half, which would otherwise be written a second time.
      AppendUtf8(decoded.text, 0x10000 + ((high - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else {
      AppendUtf8(decoded.text, high);
    }
  }
  return decoded;
}

std::optional<std::string> EncodeProfile(const ProfileText& like, std::string_view text) {
  if (like.encoding == ProfileEncoding::Bytes) return std::string(text);
  const bool little = like.encoding == ProfileEncoding::Utf16LittleEndian;
  std::string bytes(little ? kLittleEndianMark : kBigEndianMark);
  bytes.reserve(2 + 2 * text.size() + like.odd_byte.size());  // a unit for each UTF-8 byte at most
  const auto put = [&](std::uint32_t unit) {
    const auto high = static_cast<char>(static_cast<unsigned char>(unit >> 8));
    const auto low = static_cast<char>(static_cast<unsigned char>(unit & 0xFF));
    bytes += little ? low : high;
    bytes += little ? high : low;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const auto point = NextPoint(text, pos);
    if (!point) return std::nullopt;
    if (*point < 0x10000) {
      put(*point);
    } else {
      // The reverse of the pairing in DecodeProfile: 0x1F600 leaves 0xF600, whose upper ten bits
      // give D83D and lower ten DE00.
      put(0xD800 + ((*point - 0x10000) >> 10));
      put(0xDC00 + ((*point - 0x10000) & 0x3FF));
    }
  }
  bytes += like.odd_byte;
  return bytes;
}

}  // namespace quorvast

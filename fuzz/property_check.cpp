/*
 * Turns a failed property into a readable report on stderr and an abort, and hashes inputs
 * repeatably.
 */
#include "property_check.h"

#include <cstdio>
#include <cstdlib>

namespace quorvast::fuzz {

std::uint64_t InputHash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  // Without the cast, bytes from 0x80 up could be sign-extended and change the hash's upper bits.
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
}

std::string Escaped(std::string_view bytes, std::size_t limit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes.substr(0, limit)) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, as \x5C, so an input's own "\x41" cannot pass for an escaped
    // byte.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      text += c;
    } else {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    }
  }
  if (bytes.size() > limit) text += "... (" + std::to_string(bytes.size()) + " bytes)";
  return text;
}

void PropertyCheck::Fail(std::string_view property) const {
  std::fprintf(stderr, "property does not hold: %.*s\n  input: \"%s\"\n", static_cast<int>(property.size()),
               property.data(), Escaped(input_).c_str());
  std::abort();
}

}  // namespace quorvast::fuzz

// The encodings that a private-profile file may be in, as its first bytes tell them,
// and the text that the profile functions work on.
//
// A file that starts with a UTF-16 byte order mark, little-endian (FF FE) or big-endian
// (FE FF), is read and written in UTF-16 of that order with the mark kept, as the
// system's own profile functions treat it; any other file is bytes, taken as they stand
// (a UTF-8 mark included: the profile functions skip it themselves).
//
// The text of a UTF-16 file is its UTF-16 after the mark as UTF-8, where a lone
// surrogate is written as the three bytes that UTF-8 would give its code point (so no
// unit of the file is lost), and an odd last byte is kept aside. Decoding and encoding
// again gives back every byte of any file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvast {

enum class ProfileEncoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

struct ProfileText {
  ProfileEncoding encoding = ProfileEncoding::Bytes;
  std::string text;
  std::string odd_byte;  // UTF-16 only: a last byte without its pair, or empty
};

ProfileText DecodeProfile(std::string_view bytes);

// The file's bytes for `text` in the encoding of `like`, with its mark and its odd
// byte. Nothing when a UTF-16 file would have to hold text that is no UTF-8 (lone
// surrogates as DecodeProfile writes them count as UTF-8 here).
std::optional<std::string> EncodeProfile(const ProfileText& like, std::string_view text);

}  // namespace quorvast

/*
 * Checks the step between a profile's bytes and the text that is searched and edited.
 * DecodeProfile tells the encoding by the byte order mark and gives the text; EncodeProfile takes
 * that result together with a text, which may be a new one, and gives bytes in the same encoding.
 * The rule behind the tests is that decoding and encoding an unchanged text gives back every byte,
 * even for input that is not valid UTF-16.
 */
#include "settings/profile_encoding.h"

#include <gtest/gtest.h>

#include <random>

#include "settings_test_support.h"

namespace quorvast {
namespace {

using testing_support::ByteOrder;
using testing_support::Utf16;
using namespace std::string_literals;

struct DecodeCase {
  const char* name;
  std::string bytes;
  ProfileEncoding encoding;
  // The text without its UTF-16 mark. A UTF-8 mark is different: it stays in the text as three
  // ordinary bytes.
  std::string text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class ProfileDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(ProfileDecodeTest, TellsTheEncodingAndGivesTheTextBack) {
  const DecodeCase& c = GetParam();
  const ProfileText decoded = DecodeProfile(c.bytes);
  EXPECT_EQ(decoded.encoding, c.encoding);
  EXPECT_EQ(decoded.text, c.text);
  // The first argument brings along what the text cannot show: the encoding, and a last odd byte.
  // "OddByteKeptAside" decodes to just "k", yet its "=" byte is back here.
  EXPECT_EQ(EncodeProfile(decoded, decoded.text), c.bytes) << "every byte comes back";
}

// A surrogate without its partner becomes the three bytes that UTF-8's scheme would give its
// number, D800 as ED A0 80, so that it can be turned back. The literals are split before "a"
// because "\xD8a" would be read as one longer hex escape, and the s suffix keeps the NUL bytes
// that a plain literal would end at.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileDecodeTest,
    testing::Values(
        DecodeCase{"Ansi", "[Cmdline]\r\ntop=1\xE9\r\n", ProfileEncoding::Bytes, "[Cmdline]\r\ntop=1\xE9\r\n"},
        DecodeCase{"Utf8MarkStaysText", "\xEF\xBB\xBF[a]", ProfileEncoding::Bytes, "\xEF\xBB\xBF[a]"},
        DecodeCase{"Empty", "", ProfileEncoding::Bytes, ""},
        DecodeCase{"LittleEndian", Utf16(ByteOrder::Little, "[a]\r\nk=\u00e9"), ProfileEncoding::Utf16LittleEndian,
                   "[a]\r\nk=\u00e9"},
        DecodeCase{"BigEndian", Utf16(ByteOrder::Big, "[a]\r\nk=\u20ac"), ProfileEncoding::Utf16BigEndian,
                   "[a]\r\nk=\u20ac"},
        DecodeCase{"OnlyTheMark", "\xFF\xFE", ProfileEncoding::Utf16LittleEndian, ""},
        DecodeCase{"SurrogatePair", Utf16(ByteOrder::Little, "\U0001F600"), ProfileEncoding::Utf16LittleEndian,
                   "\U0001F600"},
        DecodeCase{"LoneHighSurrogate",
                   "\xFF\xFE\x00\xD8"
                   "a\x00"s,
                   ProfileEncoding::Utf16LittleEndian,
                   "\xED\xA0\x80"
                   "a"},
        DecodeCase{"LoneLowSurrogate", "\xFE\xFF\xDC\x00"s, ProfileEncoding::Utf16BigEndian, "\xED\xB0\x80"},
        DecodeCase{"NulUnit", "\xFF\xFEk\x00\x00\x00"s, ProfileEncoding::Utf16LittleEndian, "k\0"s},
        DecodeCase{"OddByteKeptAside", "\xFF\xFEk\x00="s, ProfileEncoding::Utf16LittleEndian, "k"}),
    testing_support::CaseName());

TEST(ProfileEncodingTest, AnyBytesComeBackWhole) {
  // The seed is fixed and the standard prescribes this generator's sequence, so a failing round
  // fails again on the next run.
  std::mt19937 random(20261220);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 40, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 256);
    // Random bytes would seldom begin with a mark. Every second round gets one, in turn little and
    // big endian, and the odd rounds stay as they are.
    if (round % 2 == 0) bytes.insert(0, round % 4 == 0 ? "\xFF\xFE" : "\xFE\xFF");
    const ProfileText decoded = DecodeProfile(bytes);
    ASSERT_EQ(EncodeProfile(decoded, decoded.text), bytes) << "round " << round;
  }
}

TEST(ProfileEncodingTest, NewTextIsWrittenInTheFilesOrderAfterItsMark) {
  const ProfileText little = DecodeProfile(Utf16(ByteOrder::Little, "[a]"));
  EXPECT_EQ(EncodeProfile(little, "[b]\r\nk=1\r\n"), Utf16(ByteOrder::Little, "[b]\r\nk=1\r\n"));
  // A file of nothing but the mark is enough to settle the byte order of the text written to it.
  const ProfileText big = DecodeProfile(Utf16(ByteOrder::Big, ""));
  EXPECT_EQ(EncodeProfile(big, "k=\u00e9"), Utf16(ByteOrder::Big, "k=\u00e9"));
}

TEST(ProfileEncodingTest, TextThatIsNoUtf8HasNoUtf16Form) {
  const ProfileText little = DecodeProfile("\xFF\xFE");
  // In turn: a byte UTF-8 never uses, a lead byte with nothing after it, a continuation byte with
  // no lead, an overlong form of "/", and a number just above 10FFFF, the last code point.
  for (const std::string& text : {"\xFF"s, "\xC3"s, "a\x80"s, "\xC0\xAF"s, "\xF4\x90\x80\x80"s}) {
    EXPECT_EQ(EncodeProfile(little, text), std::nullopt) << testing::PrintToString(text);
  }
  EXPECT_EQ(EncodeProfile(DecodeProfile("ansi"), "\xFF"), "\xFF") << "a file of bytes takes any bytes";
}

}  // namespace
}  // namespace quorvast

// The number conversions against the system's own: oleaut32's variant conversions in the
// en-US locale, over a generated set of number texts and values. Where ours accepts a
// text, the system must read the same value from it, halves to even included. Where the
// two differ otherwise, the difference must be one of those listed below with its
// reason, and every listed difference must still occur.
#include <gtest/gtest.h>
#include <windows.h>
// oleauto.h needs the types of windows.h.
#include <oleauto.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "settings/number_text.h"
#include "values/colour.h"

namespace quorvast {
namespace {

using namespace std::string_literals;

// Runs the program's number conversions and the system's over the same inputs and sorts out where
// they part. For reading, each generated text goes through both sides, the results are brought to
// one Reading type, and each mismatch is either matched to an entry of kTextDifferences or
// reported. A second test gathers the entries met over the four conversions and fails on one that
// no text shows, so the list can neither miss a difference nor outlive one. The tests after that
// go the other way, from singles and integers to rounded integers and texts, and the last keeps a
// list of its own on the same terms.
constexpr LCID kEnglishUs = 0x409;
constexpr ULONG kFlags = LOCALE_NOUSEROVERRIDE;  // the locale's own settings, not the user's

// Owns a BSTR.
class Bstr {
 public:
  Bstr() = default;
  // The length is passed and stored with the string, so a NUL inside the text is copied and does
  // not end it.
  explicit Bstr(std::wstring_view text) : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  // SysFreeString accepts null, so an object that no conversion filled needs no check.
  ~Bstr() { SysFreeString(value_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return value_; }
  // For a call that returns a new string through a pointer. The object must still be empty: the
  // call overwrites the pointer and would leak a string held before.
  BSTR* out() { return &value_; }
  std::string Narrow() const {  // the system's number texts are ASCII
    // Takes the stored length, which is 0 for a null BSTR, and then keeps one char for each UTF-16
    // unit, which is right for ASCII alone.
    const std::wstring_view text(value_, SysStringLen(value_));
    return std::string(text.begin(), text.end());
  }

 private:
  BSTR value_ = nullptr;
};

// The text's UTF-8 bytes as UTF-16, NULs included.
std::wstring Widen(std::string_view text) {
  // MultiByteToWideChar treats a length of 0 as an error, so the empty text is answered here.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call measures and the second converts. With an explicit length neither looks for a
  // terminator or adds one.
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

// A conversion's result in a form all of them share: every 16-bit and 32-bit integer and
// every single is exactly a double; nothing when the conversion refuses.
using Reading = std::optional<double>;

template <typename T>
Reading Read(const std::optional<T>& value) {
  return value ? Reading(static_cast<double>(*value)) : std::nullopt;
}

Reading SystemInt16(std::string_view text) {
  const Bstr in(Widen(text));
  SHORT out = 0;
  // Text that is no number and a number beyond 16 bits both come back as a failure and both become
  // nothing, so a Reading does not tell the two apart.
  return SUCCEEDED(VarI2FromStr(in.get(), kEnglishUs, kFlags, &out)) ? Reading(out) : std::nullopt;
}

Reading SystemInt32(std::string_view text) {
  const Bstr in(Widen(text));
  LONG out = 0;
  return SUCCEEDED(VarI4FromStr(in.get(), kEnglishUs, kFlags, &out)) ? Reading(out) : std::nullopt;
}

// Gives the single itself and not a Reading, because SystemColour passes it on to the next
// conversion.
std::optional<float> SystemSingle(std::string_view text) {
  const Bstr in(Widen(text));
  FLOAT out = 0;
  if (FAILED(VarR4FromStr(in.get(), kEnglishUs, kFlags, &out))) return std::nullopt;
  return out;
}

std::optional<std::int32_t> SystemSingleToInt32(float value) {
  LONG out = 0;
  if (FAILED(VarI4FromR4(value, &out))) return std::nullopt;
  return out;
}

// A colour read as the system's conversions would read it: a single, then 32 bits.
Reading SystemColour(std::string_view text) {
  const std::optional<float> single = SystemSingle(text);
  // The 32 bits come from the rounded single, not from the text: 16777217 lies half-way between
  // two singles, becomes 16777216, and that value is what is tested as a colour.
  const std::optional<std::int32_t> bits = single ? SystemSingleToInt32(*single) : std::nullopt;
  if (!bits || !IsValidColour(static_cast<Colour>(*bits))) return std::nullopt;
  return static_cast<double>(static_cast<Colour>(*bits));
}

std::string SystemSingleText(float value) {
  Bstr out;
  // No conversion writes this word for a number, so a refusal shows up as a difference in the
  // comparison and not as an empty text.
  if (FAILED(VarBstrFromR4(value, kEnglishUs, kFlags, out.out()))) return "<refused>";
  return out.Narrow();
}

std::string SystemIntegerText(std::int32_t value) {
  Bstr out;
  if (FAILED(VarBstrFromI4(value, kEnglishUs, kFlags, out.out()))) return "<refused>";
  return out.Narrow();
}

// The generated texts: every combination of blanks, sign, whole digits, fraction and
// exponent, then halves, limits and junk.
std::vector<std::string> NumberTexts() {
  const std::vector<std::pair<std::string, std::string>> blanks{{"", ""},     {" ", ""},  {"", " "},
                                                                {"  ", "  "}, {"\t", ""}, {"", "\t"}};
  const std::vector<std::string> signs{"", "+", "-"};
  // The empty whole part, joined with an empty fraction or a lone point, gives texts without a
  // digit, such as "-e0" and ".e0", so the combinations test refusals too.
  const std::vector<std::string> wholes{
      "",      "0",     "1",     "2",     "3",        "5",        "007",        "12",         "255",       "7927",
      "32767", "32768", "65535", "99999", "16777215", "16777217", "2147483647", "2147483648", "4294967296"};
  const std::vector<std::string> fractions{"", ".", ".0", ".5", ".50", ".25", ".4999999", ".5000001", ".75", ".1"};
  const std::vector<std::string> exponents{"",    "e0",  "E1",   "e+2",  "e-1",  "e-3",
                                           "e38", "e39", "e-45", "e-50", "e400", "e-400"};
  // 6 pairs of blanks, 3 signs, 19 whole parts, 10 fractions and 12 exponents make 41040 texts
  // before the extra ones are added.
  std::vector<std::string> texts;
  for (const auto& [before, after] : blanks) {
    for (const std::string& sign : signs) {
      for (const std::string& whole : wholes) {
        for (const std::string& fraction : fractions) {
          for (const std::string& exponent : exponents)
            texts.push_back(before + sign + whole + fraction + exponent + after);
        }
      }
    }
  }
  // Some literals here depend on how they are written. The s suffix keeps the characters after a
  // NUL, which a plain literal would lose. The literals cut in two before a 5 stop the escape in
  // time: joined, "\xA05" would be one hexadecimal escape and "\05" one octal escape. A text that
  // the combinations already gave is simply compared again.
  const std::vector<std::string> more{
      // Halves, to the even neighbour, at the ends of the ranges and of single precision.
      "0.5", "1.5", "2.5", "-0.5", "-1.5", "-2.5", "7926.5", "7927.5", "32766.5", "32767.5", "-32767.5", "-32768.5",
      "-32768.6", "2147483646.5", "2147483647.5", "-2147483647.5", "-2147483648.5", "-2147483648.6", "16777217",
      "16777219", "33554434", "33554438", "2147483584", "2147483520", "2147483647.4", "1.00000006", "1.00000018",
      // Limits of single precision.
      "3.4028234e38", "3.4028235e38", "3.4028236e38", "340282356779733661637539395458142568447",
      "340282356779733661637539395458142568448", "1.17549435e-38", "1e-39", "1e-42", "1e-44", "4.2e-45", "2.8e-45",
      "1.4e-45", "1.401298464324817e-45", "7e-46", "7.1e-46", "1e-46",
      // Many digits.
      "2.50000000000000000001", "2.49999999999999999999", "32767.4999999999999999", "0.000000000000000000000000001",
      "00000000000000000000000000000005", "1" + std::string(40, '0'), "5" + std::string(400, '0') + "e-400",
      "16777217.000000000000001", "1." + std::string(60, '0') + "1",
      // Junk, and forms of other conventions.
      "", " ", "  ", "\t", ".", "-", "+", "e", "e5", "1e", "1e+", "1e-", "1E", "--1", "+-1", "-+1", "- 1", "1 2",
      "1.2.3", "1e2e3", "1..2", "12abc", "abc", "inf", "-inf", "nan", "Infinity", "0x10", "0X1f", "&H10", "&h1F",
      "&HFFFF", "&H8000", "&HFFFFFFFF", "&O17", "&o777", "&", "&H", "1,000", "1,2,3", ",5", "5,", "1,000.5", "$5",
      "$ 5", "5$", "-$5", "$-5", "(5)", "(5", "5)", "(-5)", "5-", "5+", "5.5-", "1d3", "1D3", "1e3.5", "#5", "5%",
      "5 %", "true", "\n5", "5\n", "5\r\n", "\r5", "\v5", "5\f",
      "\xC2\xA0"
      "5",
      "5\xC2\xA0", "\xEF\xBC\x95", "\xD9\xA5", "12\0garbage"s,
      "\0"
      "5"s,
      "1\t2", "\t-\t5"};
  texts.insert(texts.end(), more.begin(), more.end());
  return texts;
}

std::string Shown(std::string_view text) {
  std::ostringstream shown;
  shown << '"';
  for (const char c : text) {
    // Made unsigned first: where char is signed, the byte C2 would be negative and the shift below
    // would give an index outside the table. As 0xC2 it splits into 12 and 2, shown as "\xC2".
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown << c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown << "\\x" << kHex[byte >> 4] << kHex[byte & 0xF];
    }
  }
  shown << '"';
  return shown.str();
}

std::string Shown(const Reading& reading) {
  if (!reading) return "refused";
  std::ostringstream shown;
  // 17 digits tell any two doubles apart; with the usual six, 16777216 and 16777217 would read the
  // same in a failure.
  shown.precision(17);
  shown << *reading;
  return shown.str();
}

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The number's part of the text, without the blanks that both take off around it.
std::string_view Core(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Some character other than a blank is known to exist here, so the second search finds one as
  // well. For " -5" and a tab, first is 1 and the last is 2, which gives a length of 2: "-5".
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The number of the text as the C library reads it, for text in our form: as a long
// double, or rounded once to T; nothing for other text or what T cannot hold.
std::string LibraryNumber(std::string_view text) {
  // Cut at the first NUL, because both sides let a NUL end the text; where there is none, substr
  // takes everything.
  std::string number(Core(text.substr(0, text.find('\0'))));
  // from_chars does not accept a plus sign. Taking it off would turn "+-1" into a readable "-1",
  // which is why the callers ask TextToSingle first.
  if (number.starts_with('+')) number.erase(0, 1);
  return number;
}

template <typename T>
std::optional<T> LibraryReading(std::string_view text) {
  // The library reads more forms than ours, "inf" and "nan" among them, so a text that
  // TextToSingle refuses gives nothing here either.
  if (!TextToSingle(text)) return std::nullopt;
  const std::string number = LibraryNumber(text);
  T value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Both conditions are needed: a value that T cannot hold is an error, and a number followed by
  // other characters stops before the end without one. "1e-400" as a double is such an error.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

std::optional<long double> LibraryValue(std::string_view text) {
  if (!TextToSingle(text)) return std::nullopt;
  const std::string number = LibraryNumber(text);
  char* end = nullptr;
  // Unlike from_chars, strtold still gives a value when the number is too small, tiny or zero, and
  // IsTiny depends on that for "1e-400".
  const long double value = std::strtold(number.c_str(), &end);
  if (end != number.c_str() + number.size()) return std::nullopt;
  return value;
}

// The text rounded to a double first and then to a single, when that gives another single
// than rounding once.
std::optional<float> TwiceRoundedOtherwise(std::string_view text) {
  // For "16777217.000000000000001" the double drops the last digit and is 16777217, half-way
  // between two singles, so the second rounding goes to the even one, 16777216. Rounded once, the
  // text lies above the half and gives 16777218.
  const std::optional<double> value = LibraryReading<double>(text);
  if (!value) return std::nullopt;
  // Through memory: x87 code may keep a cast's result with more precision than a single has.
  volatile float twice = static_cast<float>(*value);
  const float rounded = twice;
  // An empty result of the single rounding does not equal a float, so in that case too the twice
  // rounded value is returned.
  if (LibraryReading<float>(text) == rounded) return std::nullopt;
  return rounded;
}

// Rounded once, zero or the smallest single.
bool IsTiny(std::string_view text) {
  const std::optional<long double> value = LibraryValue(text);
  // 1.5 times the smallest single is the half-way point to the next one, and a value exactly there
  // rounds up to the even neighbour, hence the strict comparison. The limit is near 2.1e-45:
  // "1e-45" is below it, "2.8e-45" is not.
  return value && std::fabs(*value) < 1.5L * std::numeric_limits<float>::denorm_min();
}

// The kinds of mismatch. Two equal readings, two refusals included, do not get this far.
enum class Outcome { OursRefuses, SystemRefuses, OtherValue };

struct IntendedDifference {
  std::string_view form;    // which texts differ
  std::string_view reason;  // why ours reads them otherwise on purpose
  Outcome outcome;
  // Gets both readings as well as the text, so an entry can demand the exact wrong value it
  // explains and not excuse every mismatch of that form.
  bool (*holds)(std::string_view text, const Reading& ours, const Reading& system);
};

// Agreed, so not listed: blanks (space, tab) around the number, "5." and ".5", exponents,
// halves to even, the ends of each range, a NUL ending the text, and the refusal of "0x10",
// "1d3", "inf", "nan" and of digits other than ASCII ones.
const IntendedDifference kTextDifferences[] = {
    {"hexadecimal and octal: \"&H10\", \"&O17\"",
     "the file holds decimal text, and the system reads \"&HFFFF\" as -1 in 16 bits but as 65535 in 32, so one "
     "text would be two numbers",
     Outcome::OursRefuses, [](std::string_view text, const Reading&, const Reading&) { return Has(text, "&"); }},
    {"group separators: \"1,000\", \"5,\", \"1,2,3\"",
     "a comma is a group separator only in some locales, the system takes it anywhere (\"1,2,3\" is 123), and the "
     "program never writes one",
     Outcome::OursRefuses, [](std::string_view text, const Reading&, const Reading&) { return Has(text, ","); }},
    {"currency signs: \"$5\", \"5$\", \"-$5\"", "the currency sign is the locale's, and no setting is money",
     Outcome::OursRefuses, [](std::string_view text, const Reading&, const Reading&) { return Has(text, "$"); }},
    {"parentheses for a negative: \"(5)\", and \"(-5)\" read as -5 as well",
     "an accounting form that the program never writes", Outcome::OursRefuses,
     [](std::string_view text, const Reading&, const Reading&) { return Has(text, "("); }},
    {"a sign after the number: \"5-\", \"5+\"", "the file's numbers carry their sign in front", Outcome::OursRefuses,
     [](std::string_view text, const Reading&, const Reading&) {
       // Without Core a blank behind the sign, as in "5- ", would hide it.
       return Core(text).ends_with('-') || Core(text).ends_with('+');
     }},
    {"two signs, or blanks after the sign: \"+-1\", \"- 1\"",
     "the system reads \"+-1\" and \"-+1\" as -1; no writer puts anything between a sign and its digits",
     Outcome::OursRefuses,
     [](std::string_view text, const Reading&, const Reading&) {
       const std::string_view core = Core(text);
       // The length is checked before the second character is read, since a lone sign has none.
       // "-.5" does not match: a point after the sign is ordinary.
       return core.size() > 1 && (core[0] == '+' || core[0] == '-') &&
              std::string_view("+- \t").find(core[1]) != std::string_view::npos;
     }},
    {"line ends, vertical tab, form feed and no-break space around the number",
     "the file's blanks are space and tab; a line end never reaches a value, and the profile reader takes vertical "
     "tab and form feed off before the conversion sees them",
     Outcome::OursRefuses,
     [](std::string_view text, const Reading&, const Reading&) {
       // The no-break space is two bytes in UTF-8 and is sought as a pair; among the single
       // characters, either byte alone would match.
       return text.find_first_of("\r\n\v\f") != std::string_view::npos || Has(text, "\xC2\xA0");
     }},
    {"more significant digits than a double holds: \"16777217.000000000000001\"",
     "ours reads exactly, as the header says, and rounds once; the system rounds to a double first, and then to a "
     "single, which can land on the other side of a half (or beyond the largest single)",
     Outcome::OtherValue,
     [](std::string_view text, const Reading&, const Reading& system) {
       // The system must have given exactly the twice rounded single; any other value stays
       // unlisted. The test of the reading itself keeps two empty ones from counting as equal.
       return system && Read(TwiceRoundedOtherwise(text)) == system;
     }},
    {"the same, at the largest single: \"340282356779733661637539395458142568447\"",
     "rounded once it is the largest single; the double it rounds to first lies half-way to infinity",
     Outcome::SystemRefuses,
     [](std::string_view text, const Reading&, const Reading&) {
       const std::optional<float> twice = TwiceRoundedOtherwise(text);
       // The cast to a single overflows to infinity here, while the text, rounded once, is still
       // finite.
       return twice && std::isinf(*twice);
     }},
    {"magnitudes at and below the smallest single: \"1e-45\", \"1e-50\", \"1e-400\"",
     "Wine's conversion refuses them as an overflow; ours gives the nearest single, zero or the smallest one, as "
     "the header says, and a colour of such a text is black (0)",
     Outcome::SystemRefuses, [](std::string_view text, const Reading&, const Reading&) { return IsTiny(text); }},
    {"Wine's integers: a number that a negative exponent puts below one half reads as 1 or -1: \"5.1e-3\"",
     "Wine rounds such a number by its first digit; its nearest integer is 0, which ours gives", Outcome::OtherValue,
     [](std::string_view text, const Reading& ours, const Reading& system) {
       const std::optional<long double> value = LibraryValue(text);
       // Each condition narrows the entry: for "5.1e-3" the value is 0.0051, ours must be 0 and
       // the system's 1 or -1. An integer that is wrong in some other way is still reported.
       return (Has(text, "e-") || Has(text, "E-")) && value && std::fabs(*value) < 0.5L && ours == 0.0 && system &&
              std::fabs(*system) == 1.0;
     }},
};

const IntendedDifference* FindDifference(std::string_view text, const Reading& ours, const Reading& system) {
  // Called for unequal readings, so at most one of them is empty and the order of the two tests
  // does not matter.
  const Outcome outcome = !ours ? Outcome::OursRefuses : !system ? Outcome::SystemRefuses : Outcome::OtherValue;
  for (const IntendedDifference& difference : kTextDifferences) {
    // The first entry that fits takes the text. A broad entry placed early can therefore hide a
    // later one, which then fails the test that every entry occurs.
    if (difference.outcome == outcome && difference.holds(text, ours, system)) return &difference;
  }
  return nullptr;
}

struct TextConversion {
  const char* name;
  // Plain function pointers to one signature, so conversions with different result types can share
  // a table and a loop.
  Reading (*ours)(std::string_view);
  Reading (*system)(std::string_view);
};

void PrintTo(const TextConversion& c, std::ostream* os) { *os << c.name; }

struct Comparison {
  // Views of the literals in the table, which outlive the comparison. The form serves as the key,
  // so two entries must not share one.
  std::set<std::string_view> listed;  // the listed differences that the texts show
  std::vector<std::string> unlisted;  // every other difference
};

Comparison CompareOverTexts(const TextConversion& conversion) {
  Comparison comparison;
  for (const std::string& text : NumberTexts()) {
    const Reading ours = conversion.ours(text);
    const Reading system = conversion.system(text);
    // Two empty readings are equal, so a text that both refuse is agreement; so are 0 and -0,
    // which compare equal as doubles.
    if (ours == system) continue;
    if (const IntendedDifference* difference = FindDifference(text, ours, system)) {
      comparison.listed.insert(difference->form);
    } else {
      comparison.unlisted.push_back(Shown(text) + ": ours " + Shown(ours) + ", the system's " + Shown(system));
    }
  }
  return comparison;
}

// Every side ends in a Reading. SystemSingle is wrapped because it returns a float, while the
// other system functions used here return a Reading already.
const TextConversion kTextConversions[] = {
    {"TextToInt16", [](std::string_view text) { return Read(TextToInt16(text)); }, SystemInt16},
    {"TextToInt32", [](std::string_view text) { return Read(TextToInt32(text)); }, SystemInt32},
    {"TextToSingle", [](std::string_view text) { return Read(TextToSingle(text)); },
     [](std::string_view text) { return Read(SystemSingle(text)); }},
    {"TextToColour", [](std::string_view text) { return Read(TextToColour(text)); }, SystemColour},
};

class TextConversionOracleTest : public testing::TestWithParam<TextConversion> {};

TEST_P(TextConversionOracleTest, ReadsWhatTheSystemReadsOrDiffersAsListed) {
  // One failure for each text, and none of them stops the loop, so a single run shows the whole
  // set of new differences.
  for (const std::string& difference : CompareOverTexts(GetParam()).unlisted) ADD_FAILURE() << difference;
}

INSTANTIATE_TEST_SUITE_P(Table, TextConversionOracleTest, testing::ValuesIn(kTextConversions),
                         [](const testing::TestParamInfo<TextConversion>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(TextConversionOracle, EveryListedDifferenceOccurs) {
  std::set<std::string_view> seen;
  // Gathered over all the conversions, because an entry need not show in each: the one on Wine's
  // integers cannot show where a text is read as a single. merge leaves out what is already there.
  for (const TextConversion& conversion : kTextConversions) seen.merge(CompareOverTexts(conversion).listed);
  for (const IntendedDifference& difference : kTextDifferences) {
    EXPECT_TRUE(seen.contains(difference.form)) << "no text shows: " << difference.form;
  }
}

std::vector<float> SingleValues() {
  std::vector<float> values;
  // Whole and half values from -100.5 to 100.5. The cast comes before the division: as integers 5
  // / 2 would be 2, and the halves that test rounding to even would be lost.
  for (int half = -201; half <= 201; ++half) values.push_back(static_cast<float>(half) / 2);
  // Neighbours of each limit: the singles next to one half on both sides, 8388607.5 as the largest
  // single with a fraction, and the ends of 32 bits. 2147483520 is the last single below
  // 2147483648, which no longer fits, while -2147483648 does and -2147483904 does not.
  const float more[] = {0.49999997f,
                        -0.49999997f,
                        0.50000006f,
                        8388607.5f,
                        -8388607.5f,
                        8388608,
                        16777218,
                        2147483520,
                        -2147483520,
                        2147483648.0f,
                        -2147483648.0f,
                        2147483904.0f,
                        -2147483904.0f,
                        1e10f,
                        std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::lowest(),
                        std::numeric_limits<float>::denorm_min(),
                        -0.0f,
                        std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()};
  values.insert(values.end(), std::begin(more), std::end(more));
  return values;
}

// One intended difference: NaN, which Wine's conversion turns into 2147483647; it names
// no integer and no colour, so ours refuses it.
TEST(SingleToInt32Oracle, RoundsAsTheSystemRounds) {
  for (const float value : SingleValues()) {
    if (std::isnan(value)) {
      EXPECT_EQ(SingleToInt32(value), std::nullopt);
    } else {
      // Beyond the 32-bit range both sides must be empty, so this compares the refusals as well as
      // the rounding.
      EXPECT_EQ(SingleToInt32(value), SystemSingleToInt32(value)) << value;
    }
  }
}

TEST(IntegerToTextOracle, WritesWhatTheSystemWrites) {
  // The smallest value has no positive counterpart in 32 bits, so it would catch a writer that
  // negates first; 9 and 10, 99 and 100 are where the text gains a digit.
  for (const std::int32_t value : {std::numeric_limits<std::int32_t>::min(),
                                   -2147483647,
                                   -16777216,
                                   -65536,
                                   -256,
                                   -10,
                                   -1,
                                   0,
                                   1,
                                   9,
                                   10,
                                   99,
                                   100,
                                   255,
                                   65280,
                                   65535,
                                   16711680,
                                   16777215,
                                   16777216,
                                   std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_EQ(IntegerToText(value), SystemIntegerText(value)) << value;
  }
}

// -0.0 >= 0 is true, so negative zero gets the space as well.
std::string WithSpaceInFront(float value, const std::string& text) { return (value >= 0 ? " " : "") + text; }

// The values positions take, whole and half twips across the 16-bit range, are written as
// the system writes them, with the space in front that the file's form adds.
TEST(NumberToTextOracle, WritesPositionsAsTheSystemDoes) {
  std::vector<std::string> differences;
  // From -32768 to 32767.5 in steps of one half, 131072 values.
  for (int halves = -65536; halves <= 65535; ++halves) {
    const float value = static_cast<float>(halves) / 2;
    const std::string ours = NumberToText(value);
    const std::string system = WithSpaceInFront(value, SystemSingleText(value));
    // Collected and not checked one by one, so a fault in the form gives one message and not one
    // for each value.
    if (ours != system) differences.push_back(ours + " | " + system);
  }
  // The message is built when the check fails, so front is not called on an empty list.
  EXPECT_TRUE(differences.empty()) << differences.size() << " differ, the first: " << differences.front();
}

struct IntendedFormDifference {
  std::string_view form;
  std::string_view reason;
  // There is no outcome to match as for the reading of texts: both sides produce a text, and the
  // system's alone decides which entry applies.
  bool (*holds)(float value, std::string_view system);
};

// The order matters. "1.677722E+07" for 16777216 reads back as 16777220 and so fits both entries,
// but counts as an exponent. The second entry is left to texts without one: "1234568" reads back
// as 1234568, not 1234567.5.
const IntendedFormDifference kFormDifferences[] = {
    {"exponents: \"1E+07\", \"1.677722E+07\", \"1E-05\"",
     "the file's numbers are plain decimals at every size; ours never writes an exponent",
     [](float, std::string_view system) { return Has(system, "E"); }},
    {"seven significant digits: \"1234568\" for 1234567.5, \"0.3333333\"",
     "the system's text does not read back as the same single; ours writes the fewest digits that do",
     [](float value, std::string_view system) { return TextToSingle(system) != value; }},
};

TEST(NumberToTextOracle, WritesOtherValuesAsTheSystemDoesOrDiffersAsListed) {
  // Chosen on both sides of the points where the system's form changes: seven digits, 1e7, and
  // small fractions. Both entries of kFormDifferences need a value here that shows them.
  const float values[] = {0.1f,
                          0.25f,
                          1.0f / 3,
                          0.75f,
                          1e-5f,
                          1e-10f,
                          65535.5f,
                          100000.5f,
                          1000000.5f,
                          1234567,
                          1234567.5f,
                          9999999,
                          1e7f,
                          16777216,
                          123456792,
                          1e10f,
                          3.4e38f,
                          -0.1f,
                          -1e7f,
                          -1234567.5f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          -0.0f};
  std::set<std::string_view> seen;
  for (const float value : values) {
    const std::string ours = NumberToText(value);
    const std::string system = SystemSingleText(value);
    if (ours == WithSpaceInFront(value, system)) continue;
    bool listed = false;
    for (const IntendedFormDifference& difference : kFormDifferences) {
      if (difference.holds(value, system)) {
        seen.insert(difference.form);
        listed = true;
        // One entry explains a value; going on would also credit the later entry with a text that
        // the earlier one covers.
        break;
      }
    }
    EXPECT_TRUE(listed) << value << ": ours \"" << ours << "\", the system's \"" << system << "\"";
  }
  // The counterpart of EveryListedDifferenceOccurs for written numbers, done in the same test
  // because the values are few.
  for (const IntendedFormDifference& difference : kFormDifferences) {
    EXPECT_TRUE(seen.contains(difference.form)) << "no value shows: " << difference.form;
  }
}

}  // namespace
}  // namespace quorvast

# Writes a C++ source that holds the translations of the compiled catalogues
# (CATALOGUE_DIR/<lang>.mo) for the Windows program to carry in itself, the English
# texts once for all languages (win32/embedded_catalogues.h says the form):
# cmake -DCATALOGUE_DIR=... -DLANGUAGES="de;fr" -DOUTPUT=file.cpp -P embed-catalogues.cmake
# Texts are handled in hexadecimal all along (a text may hold ';', which CMake's lists
# would split at); two hex digits a byte keep the texts' byte order when sorted.

# The 32-bit little-endian word at byte `at` of `hex` (msgfmt writes the machine's
# order, and the build machines are little-endian).
function(mo_word hex at out)
  math(EXPR digit "${at} * 2")
  string(SUBSTRING "${hex}" ${digit} 8 word)
  string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" word "${word}")
  math(EXPR word "${word}")
  set(${out} ${word} PARENT_SCOPE)
endfunction()

# The text (in hex) of entry `index` of the string table at byte `table`.
function(mo_text hex table index out)
  math(EXPR entry "${table} + ${index} * 8")
  mo_word("${hex}" ${entry} length)
  math(EXPR entry "${entry} + 4")
  mo_word("${hex}" ${entry} offset)
  math(EXPR offset "${offset} * 2")
  math(EXPR length "${length} * 2")
  string(SUBSTRING "${hex}" ${offset} ${length} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(english "")
foreach(lang IN LISTS LANGUAGES)
  file(READ "${CATALOGUE_DIR}/${lang}.mo" hex HEX)
  mo_word("${hex}" 0 magic)
  if(NOT magic EQUAL 2500072158) # 0x950412de
    message(FATAL_ERROR "${CATALOGUE_DIR}/${lang}.mo: not a little-endian compiled catalogue")
  endif()
  mo_word("${hex}" 8 count)
  mo_word("${hex}" 12 originals)
  mo_word("${hex}" 16 translations)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    mo_text("${hex}" ${originals} ${index} original)
    # The header (the empty text) and texts with a context (04) or plural forms (00)
    # are no messages of the program's.
    if(original STREQUAL "" OR original MATCHES "^(..)*(00|04)")
      continue()
    endif()
    mo_text("${hex}" ${translations} ${index} translation)
    set("translation_${lang}_${original}" "${translation}")
    list(APPEND english "${original}")
  endforeach()
endforeach()
if(english STREQUAL "")
  message(FATAL_ERROR "${CATALOGUE_DIR}: no messages in the catalogues of ${LANGUAGES}")
endif()
list(REMOVE_DUPLICATES english)
list(SORT english)

# A C++ string literal of `hex`'s bytes, each written as an escape (an escape's hex
# digits never run into a digit of the text).
function(literal hex out)
  string(REGEX REPLACE "(..)" "\\\\x\\1" hex "${hex}")
  set(${out} "\"${hex}\"" PARENT_SCOPE)
endfunction()

# Every text ended by its NUL.
string(REPLACE ";" "00" english_bytes "${english};")
literal("${english_bytes}" english_bytes)
set(arrays "")
set(table "")
foreach(lang IN LISTS LANGUAGES)
  # An empty text where the language has no translation: that text stays English.
  set(bytes "")
  foreach(original IN LISTS english)
    string(APPEND bytes "${translation_${lang}_${original}}00")
  endforeach()
  literal("${bytes}" bytes)
  string(MAKE_C_IDENTIFIER "k_${lang}" name)
  string(APPEND arrays "constexpr char ${name}[] = ${bytes};\n")
  string(APPEND table "    {\"${lang}\", Text(${name})},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by cmake/embed-catalogues.cmake from the build's catalogues: not to be edited.
#include \"win32/embedded_catalogues.h\"

namespace quorvast::win32 {
namespace {

// The texts of a literal, without the NUL that the literal adds after its last one's.
template <std::size_t size>
constexpr std::string_view Text(const char (&literal)[size]) {
  return {literal, size - 1};
}

constexpr char kEnglish[] = ${english_bytes};
${arrays}
constexpr EmbeddedLanguage kLanguages[] = {
${table}};

}  // namespace

std::string_view EmbeddedEnglish() { return Text(kEnglish); }
std::span<const EmbeddedLanguage> EmbeddedLanguages() { return kLanguages; }

}  // namespace quorvast::win32
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

# Writes a C++ source that holds the compiled catalogues (CATALOGUE_DIR/<lang>.mo) as
# arrays, for the Windows program to carry its translations in itself:
# cmake -DCATALOGUE_DIR=... -DLANGUAGES="de;fr" -DOUTPUT=file.cpp -P embed-catalogues.cmake
set(arrays "")
set(table "")
foreach(lang IN LISTS LANGUAGES)
  file(READ "${CATALOGUE_DIR}/${lang}.mo" bytes HEX)
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${bytes}")
  string(MAKE_C_IDENTIFIER "k_${lang}" name)
  string(APPEND arrays "const unsigned char ${name}[] = {${bytes}};\n")
  string(APPEND table "    {\"${lang}\", ${name}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by cmake/embed-catalogues.cmake from the build's catalogues: not to be edited.
#include \"win32/embedded_catalogues.h\"

namespace quorvast::win32 {
namespace {

${arrays}
const EmbeddedLanguage kLanguages[] = {
${table}};

}  // namespace

std::span<const EmbeddedLanguage> EmbeddedLanguages() { return kLanguages; }

}  // namespace quorvast::win32
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

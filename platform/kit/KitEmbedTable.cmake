# Build-time step of kit_embed_resources(): writes OUT, a C++ table of the
# files listed in MANIFEST (lines "type|number|path") and the function
# FUNCTION answering it.
file(STRINGS "${MANIFEST}" lines)
set(arrays "")
set(entries "")
set(index 0)
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" f "${line}")
  list(GET f 0 type)
  list(GET f 1 number)
  list(GET f 2 path)
  file(SIZE "${path}" size)
  if(size EQUAL 0)
    set(bytes "0")
  else()
    file(READ "${path}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  endif()
  string(APPEND arrays "const unsigned char data${index}[] = {\n${bytes}\n};\n")
  string(APPEND entries "    {\"${type}\", ${number}, data${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUT}.tmp"
"// Generated from the resource files; do not edit.
#include \"platform/kit/KIT_Resource.h\"

namespace {
${arrays}
const KIT_ResourceEntry entries[] = {
${entries}};
KIT_ResourceTable table = {entries, sizeof entries / sizeof entries[0]};
}  // namespace

KIT_Module ${FUNCTION}() { return &table; }
")
file(RENAME "${OUT}.tmp" "${OUT}")

# kit_embed_resources(<target> FUNCTION <name> RESOURCES <type> <number> <file> [<type> <number> <file> ...])
#
# Makes the library <target> that embeds the files as resources and defines
# `KIT_Module <name>()`, the handle KIT_FindResource() looks them up with.
#  - Windows: a .rc file compiled by windres. Its object is put on the link
#    line of every program or module that links <target>, directly or not, so
#    the linker cannot drop it the way it drops unreferenced archive members.
#    <name>() answers the module that contains it.
#  - elsewhere: a table generated at build time from the same files; <name>()
#    answers the table. Calling <name>() is what pulls the table in.
if(WIN32)
  enable_language(RC)
endif()
set(KIT_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/KitEmbedTable.cmake" CACHE INTERNAL "")

function(kit_embed_resources target)
  cmake_parse_arguments(R "" "FUNCTION" "RESOURCES" ${ARGN})
  list(LENGTH R_RESOURCES count)
  math(EXPR rest "${count} % 3")
  if(NOT R_FUNCTION OR count EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "kit_embed_resources(${target}): give FUNCTION and RESOURCES <type> <number> <file> ...")
  endif()

  set(gen "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(files "")
  set(manifest "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET R_RESOURCES ${i} type)
    list(GET R_RESOURCES ${j} number)
    list(GET R_RESOURCES ${k} file)
    get_filename_component(file "${file}" ABSOLUTE)
    list(APPEND files "${file}")
    string(APPEND manifest "${type}|${number}|${file}\n")
  endforeach()

  if(WIN32)
    set(rc "")
    string(REPLACE "\n" ";" lines "${manifest}")
    foreach(line IN LISTS lines)
      if(line)
        string(REPLACE "|" ";" f "${line}")
        list(GET f 0 type)
        list(GET f 1 number)
        list(GET f 2 file)
        string(APPEND rc "${number} ${type} \"${file}\"\n")
      endif()
    endforeach()
    file(GENERATE OUTPUT "${gen}.rc" CONTENT "${rc}")
    file(GENERATE OUTPUT "${gen}.cpp" CONTENT
"#include \"platform/kit/KIT_Resource.h\"

#include <windows.h>

namespace { const char anchor = 0; }

KIT_Module ${R_FUNCTION}() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     &anchor, &module);
  return module;
}
")
    add_library(${target}_rc OBJECT "${gen}.rc")
    set_source_files_properties("${gen}.rc" PROPERTIES OBJECT_DEPENDS "${files}")
    add_library(${target} STATIC "${gen}.cpp")
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${target}_rc>)
  else()
    file(WRITE "${gen}.manifest" "${manifest}")
    add_custom_command(
      OUTPUT "${gen}.cpp"
      COMMAND "${CMAKE_COMMAND}" "-DMANIFEST=${gen}.manifest" "-DFUNCTION=${R_FUNCTION}" "-DOUT=${gen}.cpp"
              -P "${KIT_EMBED_SCRIPT}"
      DEPENDS ${files} "${gen}.manifest" "${KIT_EMBED_SCRIPT}"
      COMMENT "Embedding resources of ${target}"
      VERBATIM)
    add_library(${target} STATIC "${gen}.cpp")
  endif()
  target_link_libraries(${target} PUBLIC velmora_kit)
endfunction()

# Flags every target of the project gets. Results must not depend on whether
# the compiler fuses multiply-adds, hence -ffp-contract=off everywhere.
add_compile_options(-ffp-contract=off -Wall -Wextra)
if(VELMORA_WERROR)
  add_compile_options(-Werror)
endif()

if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=${VELMORA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VELMORA_SANITIZE})
endif()

if(CMAKE_CROSSCOMPILING AND WIN32)
  # Hosts must not need any runtime DLL beside the module.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# velmora_test(NAME SOURCES... LIBS ...): one GoogleTest program, registered with ctest.
# Under the Windows cross build ctest runs it through wine (CMAKE_CROSSCOMPILING_EMULATOR).
find_package(GTest QUIET)
function(velmora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT GTest_FOUND)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

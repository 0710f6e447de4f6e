# Flags every target of the project gets. Results must not depend on whether
# the compiler fuses multiply-adds, hence -ffp-contract=off everywhere.
add_compile_options(-ffp-contract=off -Wall -Wextra)
if(VELMORA_WERROR)
  add_compile_options(-Werror)
endif()

if(VELMORA_SANITIZE AND VELMORA_FUZZ)
  message(FATAL_ERROR "VELMORA_FUZZ brings its own sanitizers; leave VELMORA_SANITIZE empty")
endif()
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=${VELMORA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VELMORA_SANITIZE})
endif()

# Fuzzing: all code gets libFuzzer's coverage hooks and address+undefined
# checks (every finding aborts, so the fuzzer reports it); only the fuzz_*
# programs link libFuzzer's driver.
if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs clang (use the fuzz preset)")
  endif()
  # -O1 as libFuzzer advises: unoptimised, the instrumented loops that clear the effect's
  # 192000-sample delay line make a set-up cost some 25 ms.
  add_compile_options(-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  # The few functions without coverage instrumentation, and why: fuzz/coverage-ignorelist.txt.
  add_compile_options(-fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage-ignorelist.txt)
  add_link_options(-fsanitize=address,undefined)
  # The list scripts/fuzz.sh runs is rewritten on every configure, so a removed
  # fuzzer is not run from a stale entry.
  file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/fuzzers")
  # What the fuzz build preset builds: the fuzzers and what they link, not the
  # unit tests that are configured beside them.
  add_custom_target(velmora_fuzzers)
endif()

if(CMAKE_CROSSCOMPILING AND WIN32)
  # Hosts must not need any runtime DLL beside the module.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# How ctest starts a native test program; empty means directly. Custom
# add_test() calls that run a built program should put it in front too.
# (The Windows build needs nothing here: CMAKE_CROSSCOMPILING_EMULATOR runs
# targets through wine.)
set(VELMORA_TEST_LAUNCHER "")
if(VELMORA_SANITIZE MATCHES "thread")
  set(VELMORA_TEST_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/tsan-run.sh)
endif()

# velmora_test(NAME SOURCES... LIBS ... [LABELS ...]): one GoogleTest program,
# registered with ctest. Under the Windows cross build ctest runs it through
# wine. A build with tests on and no GoogleTest fails to configure rather than
# silently having no tests.
if(VELMORA_TESTS)
  find_package(GTest)
  if(NOT GTest_FOUND AND CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "GoogleTest for the target not found under VELMORA_MINGW_DEPS=${VELMORA_MINGW_DEPS} "
                        "(scripts/setup.sh windows builds it), or configure with -DVELMORA_TESTS=OFF")
  elseif(NOT GTest_FOUND)
    message(FATAL_ERROR "GoogleTest not found (scripts/setup.sh test installs it), "
                        "or configure with -DVELMORA_TESTS=OFF")
  endif()
  if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "wine64 not found: the Windows tests run under it (scripts/setup.sh windows installs it), "
                        "or configure with -DVELMORA_TESTS=OFF")
  endif()
endif()
function(velmora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT VELMORA_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(VELMORA_TEST_LAUNCHER)
    add_test(NAME ${name} COMMAND ${VELMORA_TEST_LAUNCHER} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# velmora_fuzzer(NAME SOURCES... LIBS ... [CORPUS dir]): one libFuzzer program
# (NAME starts with fuzz_; its sources define LLVMFuzzerTestOneInput), declared
# beside the unit tests of its subsystem, built only with VELMORA_FUZZ (the
# fuzz preset) and run by scripts/fuzz.sh. CORPUS is an optional folder of seed
# inputs, relative to the calling CMakeLists.txt.
function(velmora_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT name MATCHES "^fuzz_")
    message(FATAL_ERROR "velmora_fuzzer: '${name}' must be named fuzz_*")
  endif()
  if(NOT VELMORA_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(velmora_fuzzers ${name})
  set(corpus "")
  if(F_CORPUS)
    get_filename_component(corpus "${F_CORPUS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  # scripts/fuzz.sh reads one file per fuzzer: program path, then seed folder.
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/fuzzers/${name}.txt" CONTENT "$<TARGET_FILE:${name}>\n${corpus}\n")
endfunction()

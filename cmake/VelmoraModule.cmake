# velmora_vst3_module(TARGET NAME <name> DESTINATION <dir> [WINDOWS_NAME <export name>]
#                     [WINDOWS_BUNDLE <dir>] SOURCES ... LIBS ... [EXTRA_EXPORTS symbol...])
# A VST 3 module that exports only its entry points (and EXTRA_EXPORTS):
# - Linux: the bundle <dir>/<name>.vst3/Contents/x86_64-linux/<name>.so, every other
#   symbol local (version script), exporting GetPluginFactory, ModuleEntry, ModuleExit,
#   InitDll and ExitDll;
# - Windows: the DLL <dir>/<name>.vst3 whose export directory is named WINDOWS_NAME,
#   exporting GetPluginFactory, InitDll and ExitDll (statically linked, see VelmoraDefaults);
#   with WINDOWS_BUNDLE also the same DLL in the bundle folder hosts and conformance checks
#   expect, <bundle dir>/<name>.vst3/Contents/x86_64-win/<name>.vst3 (target property
#   VELMORA_BUNDLE_PATH: the bundle folder). The bundle cannot sit beside the bare DLL, whose
#   file has the bundle folder's name.
# The target property VELMORA_MODULE_PATH is what a host loads: the bundle folder, or
# the DLL.
function(velmora_vst3_module target)
  cmake_parse_arguments(M "" "NAME;DESTINATION;WINDOWS_NAME;WINDOWS_BUNDLE" "SOURCES;LIBS;EXTRA_EXPORTS" ${ARGN})
  if(NOT M_WINDOWS_NAME)
    set(M_WINDOWS_NAME "${M_NAME}.vst3")
  endif()
  add_library(${target} MODULE ${M_SOURCES})
  target_link_libraries(${target} PRIVATE ${M_LIBS})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME "${M_NAME}"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    set(exports GetPluginFactory InitDll ExitDll ${M_EXTRA_EXPORTS})
    list(JOIN exports "\n  " lines)
    set(def "${CMAKE_CURRENT_BINARY_DIR}/${target}.def")
    file(CONFIGURE OUTPUT "${def}" CONTENT "LIBRARY \"${M_WINDOWS_NAME}\"\nEXPORTS\n  ${lines}\n" @ONLY)
    target_sources(${target} PRIVATE "${def}")
    set_target_properties(${target} PROPERTIES SUFFIX ".vst3" LIBRARY_OUTPUT_DIRECTORY "${M_DESTINATION}"
      RUNTIME_OUTPUT_DIRECTORY "${M_DESTINATION}" VELMORA_MODULE_PATH "${M_DESTINATION}/${M_NAME}.vst3")
    if(M_WINDOWS_BUNDLE)
      set(bundle "${M_WINDOWS_BUNDLE}/${M_NAME}.vst3")
      set(binary_dir "${bundle}/Contents/x86_64-win")
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${binary_dir}"
        COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${target}>" "${binary_dir}/${M_NAME}.vst3"
        VERBATIM)
      set_target_properties(${target} PROPERTIES VELMORA_BUNDLE_PATH "${bundle}")
    endif()
  else()
    set(exports GetPluginFactory ModuleEntry ModuleExit InitDll ExitDll ${M_EXTRA_EXPORTS})
    list(JOIN exports ";\n    " lines)
    set(map "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
    file(CONFIGURE OUTPUT "${map}" CONTENT "{\n  global:\n    ${lines};\n  local:\n    *;\n};\n" @ONLY)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${map}")
    if(NOT VELMORA_SANITIZE)
      # Every symbol resolved now, not when a host loads the module.
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${map}")
    set(bundle "${M_DESTINATION}/${M_NAME}.vst3")
    set_target_properties(${target} PROPERTIES SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY "${bundle}/Contents/x86_64-linux" VELMORA_MODULE_PATH "${bundle}")
  endif()
endfunction()

# velmora_lv2_module(TARGET NAME <name> DESTINATION <bundle dir> SOURCES ... LIBS ...
#                    [EXTRA_EXPORTS symbol...])
# An LV2 module <bundle dir>/<name>.so exporting only lv2_descriptor and lv2ui_descriptor (and
# EXTRA_EXPORTS), every other symbol local (version script). Target property
# VELMORA_BUNDLE_PATH: the bundle folder.
function(velmora_lv2_module target)
  cmake_parse_arguments(M "" "NAME;DESTINATION" "SOURCES;LIBS;EXTRA_EXPORTS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  target_link_libraries(${target} PRIVATE ${M_LIBS})
  set(exports lv2_descriptor lv2ui_descriptor ${M_EXTRA_EXPORTS})
  list(JOIN exports ";\n    " lines)
  set(map "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
  file(CONFIGURE OUTPUT "${map}" CONTENT "{\n  global:\n    ${lines};\n  local:\n    *;\n};\n" @ONLY)
  target_link_options(${target} PRIVATE "-Wl,--version-script=${map}")
  if(NOT VELMORA_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME "${M_NAME}" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY "${M_DESTINATION}" CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON LINK_DEPENDS "${map}" VELMORA_BUNDLE_PATH "${M_DESTINATION}")
endfunction()

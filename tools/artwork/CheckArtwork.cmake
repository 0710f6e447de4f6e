# Paints the pictures into OUT with GENERATOR (started through LAUNCHER, if
# any) and compares them byte for byte with those in REFERENCE.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND ${LAUNCHER} "${GENERATOR}" "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${result}")
endif()
foreach(name Background.png KNB02uni43.png KNB02bi43.png)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${name}" "${REFERENCE}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} differs from what the generator paints (run the `artwork` target)")
  endif()
endforeach()

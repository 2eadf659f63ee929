# Installs the build in BUILD_DIR under PREFIX (emptied first) and checks
# that every program and manual page is there and that each program answers
# --version.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(program veskalor fosmcalc boldpick)
  foreach(file bin/${program} share/man/man1/${program}.1)
    if(NOT EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  execute_process(COMMAND ${PREFIX}/bin/${program} --version OUTPUT_VARIABLE version RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT version MATCHES "^${program} ")
    message(FATAL_ERROR "${program} --version gave ${status}: ${version}")
  endif()
endforeach()

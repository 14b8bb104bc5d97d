# The editor's --help and --version need no display: they print and exit 0 with no X server,
# no Wayland and no Qt platform named. Run with -DEDITOR=<quindelo-editor> -DVERSION=<version>.
cmake_minimum_required(VERSION 3.25)

function(run_headless outvar)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
      ${EDITOR} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "quindelo-editor ${ARGN} without a display: exit ${rc}\n${out}\n${err}")
  endif()
  set(${outvar} "${out}" PARENT_SCOPE)
endfunction()

run_headless(out --version)
if(NOT out STREQUAL "Quindelo Board Editor ${VERSION}\n")
  message(FATAL_ERROR "--version printed \"${out}\"")
endif()

foreach(flag --help -h)
  run_headless(out ${flag})
  foreach(needle "Usage: " "Quindelo Board Editor" "--app-folder <DIR>" "[BOARD.BRD]" "--version")
    string(FIND "${out}" "${needle}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${flag} printed no \"${needle}\":\n${out}")
    endif()
  endforeach()
endforeach()

# The manual pages against the programs: each page renders without a warning from man and shows
# every line of the program's usage text (synopsis, each entry's term and description, the exit
# status), and --version prints the project's version.
# Run with -DBOARD=<quindelo-board> -DEDITOR=<quindelo-editor> -DMANDIR=<folder of the .1 pages>
# -DVERSION=<project version> -DMAN=<man program>.

if(NOT MAN)
  message(FATAL_ERROR "man (package man-db) is needed to check the manual pages")
endif()

function(check_version program expected)
  execute_process(COMMAND ${program} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${expected}\n")
    message(FATAL_ERROR "${program} --version: exit ${rc}, printed \"${out}\", expected \"${expected}\"\n${err}")
  endif()
endfunction()

function(collapse out text)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(check_page program)
  get_filename_component(name ${program} NAME_WE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING=
      ${MAN} --warnings -E UTF-8 -l ${MANDIR}/${name}.1
    RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
  if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man -l ${name}.1: exit ${rc}\n${warnings}")
  endif()
  collapse(page "${page}")

  execute_process(COMMAND ${program} --help RESULT_VARIABLE rc OUTPUT_VARIABLE usage ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} --help: exit ${rc}\n${err}")
  endif()
  string(REPLACE ";" "\\;" usage "${usage}")
  string(REPLACE "\n" ";" lines "${usage}")
  set(pieces "")
  set(in_exit FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Usage: [^ ]+ (.*)$")
      list(APPEND pieces "${name} ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^Exit status: (.*)$")
      list(APPEND pieces "${CMAKE_MATCH_1}")
      set(in_exit TRUE)
    elseif(line STREQUAL "")
      set(in_exit FALSE)
    elseif(line MATCHES "^ " OR in_exit)
      # Term and description, or a continuation line.
      string(STRIP "${line}" line)
      string(REGEX REPLACE "   *" ";" parts "${line}")
      list(APPEND pieces ${parts})
    endif()
  endforeach()
  list(LENGTH pieces count)
  if(count LESS 5)
    message(FATAL_ERROR "${name} --help printed too little to check:\n${usage}")
  endif()
  foreach(piece IN LISTS pieces)
    collapse(piece "${piece}")
    string(FIND "${page}" "${piece}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}.1 lacks \"${piece}\" of the usage text; the page reads:\n${page}")
    endif()
  endforeach()
endfunction()

check_version(${BOARD} "quindelo-board ${VERSION}")
check_version(${EDITOR} "Quindelo Board Editor ${VERSION}")
check_page(${BOARD})
check_page(${EDITOR})

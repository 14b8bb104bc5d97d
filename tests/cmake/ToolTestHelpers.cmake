# Helpers of the command-line tool's end-to-end scripts (tests/tool_*.cmake).

# A cross-built tool runs through its emulator: TOOL is then the command, emulator first.
if(TOOL_EMULATOR AND NOT TOOL_COMMAND_SET)
  set(TOOL ${TOOL_EMULATOR} ${TOOL})
  set(TOOL_COMMAND_SET TRUE)
endif()

# run(<expected exit> <output var> args...): runs the tool, fails unless it exits as expected;
# the output var gets stdout and stderr.
function(run expected outvar)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # Under Wine a program now and then fails to start at all: exit 1 and not a word, where the
  # tool itself always says why it fails. Such a run is made once more.
  if(TOOL_EMULATOR AND NOT rc STREQUAL "${expected}" AND out STREQUAL "" AND err STREQUAL "")
    execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  if(NOT rc STREQUAL "${expected}")
    message(FATAL_ERROR "quindelo-board ${ARGN}: exit ${rc}, expected ${expected}\n${out}\n${err}")
  endif()
  set(${outvar} "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_eq actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "expected:\n${expected}\ngot:\n${actual}")
  endif()
endfunction()

function(expect_in text needle)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${needle}\" in:\n${text}")
  endif()
endfunction()

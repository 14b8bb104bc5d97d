# Paths as Windows users type them: drive letters, backslashes, forward slashes and both mixed,
# relative paths, names beyond ASCII, and the file system's case-blind look-up.
# Run with -DTOOL=<program> -DTOOL_EMULATOR=<Wine> -DWORK=<scratch folder>; Wine's drive Z: is the
# root of the Linux file system.
get_filename_component(DATA ${CMAKE_CURRENT_LIST_DIR}/../data ABSOLUTE)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/Sub)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ToolTestHelpers.cmake)

string(REPLACE "/" "\\" W "Z:${WORK}") # the scratch folder with a drive letter and backslashes

# Absolute paths, written three ways, name the same file.
run(0 out new "${W}\\Drive.BRD")
if(NOT EXISTS ${WORK}/Drive.BRD)
  message(FATAL_ERROR "new ${W}\\Drive.BRD did not write ${WORK}/Drive.BRD")
endif()
string(REPLACE "\\" "/" forward "${W}")
foreach(p "${W}\\Drive.BRD" "${forward}/Drive.BRD" "${W}/Sub\\..\\Drive.BRD")
  run(0 out info "${p}" --json)
  expect_in("${out}" "{\"width\":6,\"height\":6,")
endforeach()

# Relative paths with backslashes, from the current folder.
configure_file(${DATA}/faulty.BRD ${WORK}/Sub/Faulty.BRD COPYONLY)
execute_process(COMMAND ${TOOL} normalise "Sub\\Faulty.BRD" --out "Sub\\Normalised.BRD"
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_eq("${rc}" "0")
execute_process(COMMAND ${TOOL} info "..\\Sub\\Normalised.BRD" --json
  WORKING_DIRECTORY ${WORK}/Sub RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_eq("${rc}" "0")
expect_in("${out}" "\"tiles\":2,\"links\":1")

# Convert in place and to another folder, with a name beyond ASCII.
configure_file(${DATA}/old.BRD "${WORK}/Sub/Vieux Noël.BRD" COPYONLY)
run(0 out convert "${W}\\Sub\\Vieux Noël.BRD" --out "${W}\\Forêt €.BRD")
run(0 out info "${W}\\Forêt €.BRD" --json)
expect_in("${out}" "\"boardName\":\"Faulty é\",\"authorName\":\"Ann\"")
run(0 out convert "${W}\\Sub\\Vieux Noël.BRD")
file(SIZE "${WORK}/Sub/Vieux Noël.BRD" size)
expect_eq("${size}" "16296")
file(GLOB left ${WORK}/Sub/*.tmp*)
expect_eq("${left}" "")

# Messages name the file as typed, backslashes and all.
run(1 out info "${W}\\Sub\\Missing é.BRD")
expect_in("${out}" "\"${W}\\Sub\\Missing é.BRD\"")
run(1 out info "Q:\\Nowhere\\Board.BRD")
expect_in("${out}" "\"Q:\\Nowhere\\Board.BRD\"")

# The file system finds a name in any case, as Windows does; the tool adds no look-up of its own.
run(0 out info "${W}\\SUB\\faulty.brd" --json)
expect_in("${out}" "\"boardName\":\"Faulty é\"")

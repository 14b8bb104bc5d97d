# File names beyond ASCII and names that differ only in case: the tool takes and shows names as
# UTF-8 and never folds their case itself, on Linux and on Windows alike.
# Run with -DTOOL=<program> -DWORK=<scratch folder>.
get_filename_component(DATA ${CMAKE_CURRENT_LIST_DIR}/data ABSOLUTE)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/names ${WORK}/case)
include(${CMAKE_CURRENT_LIST_DIR}/cmake/ToolTestHelpers.cmake)

# Letters of Windows-1252 beyond ASCII, including those it has where Latin-1 has control codes
# (€ œ Ÿ): written under that name, read back by it, named in messages as typed.
set(names "Forêt.BRD" "Noël € œ.BRD" "Ærø Straße.BRD" "Ÿ ÿ À.BRD")
foreach(name IN LISTS names)
  run(0 out new "${WORK}/names/${name}")
  run(0 out check "${WORK}/names/${name}")
  expect_in("${out}" "No problems found.")
  run(1 out info "${WORK}/names/Missing ${name}")
  expect_in("${out}" "Missing ${name}\"")
endforeach()
file(GLOB made RELATIVE ${WORK}/names ${WORK}/names/*)
list(SORT made)
set(expected ${names})
list(SORT expected)
expect_eq("${made}" "${expected}")

# An old board with such a name and a lower-case ending converts in place.
configure_file(${DATA}/old.BRD "${WORK}/names/Vieux Noël.brd" COPYONLY)
run(0 out convert "${WORK}/names/Vieux Noël.brd")
file(SIZE "${WORK}/names/Vieux Noël.brd" size)
expect_eq("${size}" "16296")

# Two files whose names differ only in case are each read as themselves.
configure_file(${DATA}/faulty.BRD ${WORK}/case/Board.BRD COPYONLY)
configure_file(${WORK}/names/Forêt.BRD ${WORK}/case/BOARD.BRD COPYONLY)
run(0 out info ${WORK}/case/Board.BRD --json)
expect_in("${out}" "\"boardName\":\"Faulty é\"")
run(0 out info ${WORK}/case/BOARD.BRD --json)
expect_in("${out}" "\"boardName\":\"\"")

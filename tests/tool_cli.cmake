# End-to-end checks of quindelo-board's board commands: new, info, check, normalise, convert,
# usage errors and unreadable files. Run with -DTOOL=<program> -DWORK=<scratch folder>.
get_filename_component(DATA ${CMAKE_CURRENT_LIST_DIR}/data ABSOLUTE)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/cmake/ToolTestHelpers.cmake)

# A new board is a sound 6 x 6 board.
run(0 out new ${WORK}/New.BRD)
file(SIZE ${WORK}/New.BRD size)
if(NOT size EQUAL 16296)
  message(FATAL_ERROR "new board is ${size} bytes")
endif()
run(0 out info ${WORK}/New.BRD --json)
expect_in("${out}" "{\"width\":6,\"height\":6,\"moveStep\":1,\"boardName\":\"\",\"authorName\":\"\",\"recommendedTileSet\":\"\",\"tiles\":0,\"links\":0,\"jumps\":0,\"turns\":0,\"textChars\":0}")
run(0 out check ${WORK}/New.BRD)
expect_in("${out}" "No problems found.")

# A faulty board: check names each fault and exits 1; names are shown as UTF-8.
run(1 out check ${DATA}/faulty.BRD --json)
expect_in("${out}" "\"ok\":false")
expect_in("${out}" "tile 7 at (1,4) is on the ring")
expect_in("${out}" "link 1 (3,3)-(5,3) does not join neighbouring cells")
expect_in("${out}" "move step 0 is outside 1..13")
run(0 out info ${DATA}/faulty.BRD)
expect_in("${out}" "Faulty é")
expect_in("${out}" "Tiles:                3")

# normalise takes the tile off the ring; the link between the two other tiles stays.
run(0 out normalise ${DATA}/faulty.BRD --out ${WORK}/Normalised.BRD)
run(0 out info ${WORK}/Normalised.BRD --json)
expect_in("${out}" "\"tiles\":2,\"links\":1")

# convert: an old board becomes a current one; the original is left alone with --out.
file(COPY ${DATA}/old.BRD DESTINATION ${WORK})
run(0 out convert ${WORK}/old.BRD --out ${WORK}/Converted.BRD)
file(SIZE ${WORK}/old.BRD size)
if(NOT size EQUAL 15736)
  message(FATAL_ERROR "convert --out changed its input")
endif()
run(0 out info ${WORK}/Converted.BRD --json)
expect_in("${out}" "\"width\":8,\"height\":6,\"moveStep\":3,\"boardName\":\"Faulty é\",\"authorName\":\"Ann\",\"recommendedTileSet\":\"TS - Default\"")
run(0 out convert ${WORK}/old.BRD)
file(SIZE ${WORK}/old.BRD size)
if(NOT size EQUAL 16296)
  message(FATAL_ERROR "convert in place left ${size} bytes")
endif()
file(WRITE ${WORK}/Odd.BRD "not a board at all")
run(1 out convert ${WORK}/Odd.BRD)
expect_in("${out}" "neither the old (15736) nor the current (16296) size")
file(SIZE ${WORK}/Odd.BRD size)
if(NOT size EQUAL 18)
  message(FATAL_ERROR "a file of neither size was touched")
endif()

# A hostile record is read, checked and normalised without harm.
run(1 out check ${DATA}/hostile.BRD)
run(0 out normalise ${DATA}/hostile.BRD --out ${WORK}/Hostile.BRD)
run(0 out info ${WORK}/Hostile.BRD --json)

# Unreadable files: one line naming the file, exit 1.
run(1 out info ${WORK}/Odd.BRD)
expect_in("${out}" "Odd.BRD")
expect_in("${out}" "too short")
run(1 out info ${WORK}/Missing.BRD)
expect_in("${out}" "Missing.BRD")

# Usage errors: exit 2 with the usage text.
run(2 out)
run(2 out frobnicate)
expect_in("${out}" "Usage: quindelo-board")
run(2 out info)
run(2 out info ${WORK}/New.BRD --bogus)
run(2 out normalise ${WORK}/New.BRD)
run(0 out --help)
expect_in("${out}" "Usage: quindelo-board")

# A write cut short by the file-size limit fails with one line; the old file stays whole and no
# temporary file is left beside it. (A Linux process limit: not for a program under Wine.)
if(UNIX AND NOT TOOL_EMULATOR)
  file(WRITE ${WORK}/limit/Keep.BRD "old")
  execute_process(COMMAND sh -c "ulimit -f 8 && exec \"$0\" new \"$1\"" ${TOOL} ${WORK}/limit/Keep.BRD
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "1")
    message(FATAL_ERROR "over-limit write: exit ${rc}, expected 1\n${out}${err}")
  endif()
  expect_in("${err}" "Keep.BRD")
  file(READ ${WORK}/limit/Keep.BRD kept)
  file(GLOB left ${WORK}/limit/*)
  if(NOT kept STREQUAL "old" OR NOT left STREQUAL "${WORK}/limit/Keep.BRD")
    message(FATAL_ERROR "over-limit write left: ${left}")
  endif()
endif()

# End-to-end checks of quindelo-board move, scramble and check --json canScramble.
# Run with -DTOOL=<program> -DWORK=<scratch folder>.
file(REMOVE_RECURSE ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/cmake/BoardRecords.cmake)

# A row push, a refusal at the ring and a move from an empty space, then the board written.
board(row "#######" "#ABC..#" "#.....#" "#D...E#" "#######")
write_record("${row}" ${WORK}/Row.BRD)
run(0 out move ${WORK}/Row.BRD --json 2,2,2 6,4,2 2,3,1 --out ${WORK}/RowOut.BRD)
expect_eq("${out}" "{\"move\":[2,2,2],\"result\":true,\"invalidation\":null,\"overflow\":null,\"usedJumps\":[],\"usedTurns\":[]}
{\"move\":[6,4,2],\"result\":false,\"invalidation\":[7,4,2],\"overflow\":null,\"usedJumps\":[],\"usedTurns\":[]}
{\"move\":[2,3,1],\"result\":false,\"invalidation\":null,\"overflow\":null,\"usedJumps\":[],\"usedTurns\":[]}
")
set(row_after)
foreach(x RANGE 2 6)
  tile_at(t ${WORK}/RowOut.BRD ${x} 2)
  list(APPEND row_after ${t})
endforeach()
expect_eq("${row_after}" "0;1;2;3;0")
run(0 out move ${WORK}/Row.BRD 2,2,2 6,4,2)
expect_in("${out}" "move 2,2,2: moved")
expect_in("${out}" "move 6,4,2: refused at 7,4, mark kind 2")

# A row closed on itself through a jump pair turns by one cell; both ends light up.
board(loop "#####" "#ABC#" "#...#" "#...#" "#####")
poke(loop 11750 1 2 2 5 2 1)
write_record("${loop}" ${WORK}/Loop.BRD)
run(0 out move ${WORK}/Loop.BRD --json 2,2,2 --out ${WORK}/LoopOut.BRD)
expect_eq("${out}" "{\"move\":[2,2,2],\"result\":true,\"invalidation\":null,\"overflow\":null,\"usedJumps\":[[5,2,1],[1,2,2]],\"usedTurns\":[]}\n")
tile_at(t ${WORK}/LoopOut.BRD 2 2)
expect_eq("${t}" "3")

# A turn bends a slide to the left upwards; only the turn that exists is listed.
board(turn "######" "#....#" "##A..#" "###..#" "######")
poke(turn 12050 2 4 2)
write_record("${turn}" ${WORK}/Turn.BRD)
run(0 out move ${WORK}/Turn.BRD --json 3,3,1)
expect_eq("${out}" "{\"move\":[3,3,1],\"result\":true,\"invalidation\":null,\"overflow\":null,\"usedJumps\":[],\"usedTurns\":[[2,4,2]]}\n")

# A walk that enters a closed loop and never comes back stops at the step limit.
board(circle "#####" "#S..#" "#...#" "#ABC#" "#####")
poke(circle 11750 1 2 2 1 4 2 5 4 1 1 4 2)
write_record("${circle}" ${WORK}/Circle.BRD)
run(0 out move ${WORK}/Circle.BRD --json 2,2,1)
expect_eq("${out}" "{\"move\":[2,2,1],\"result\":false,\"invalidation\":null,\"overflow\":[4,4,2],\"usedJumps\":[],\"usedTurns\":[]}\n")
run(0 out move ${WORK}/Circle.BRD 2,2,1)
expect_in("${out}" "Overflow error : 4,4 Dir 2")

# Usage errors come before any move and write nothing.
foreach(bad "22,2,1" "2,17,1" "2,2,5" "2,2,0" "-1,2,1" "2,2" "a,b,c" "2,2,1,1")
  run(2 out move ${WORK}/Row.BRD --json 2,2,2 ${bad} --out ${WORK}/Bad.BRD)
  string(FIND "${out}" "{\"move\"" at)
  if(NOT at EQUAL -1 OR EXISTS ${WORK}/Bad.BRD)
    message(FATAL_ERROR "move with ${bad} played or wrote something:\n${out}")
  endif()
endforeach()
run(2 out move ${WORK}/Row.BRD)
run(1 out move ${WORK}/Missing.BRD 2,2,2)

# Scramble: the same seed gives the same board; the tiles stay the same tiles.
run(0 out scramble ${WORK}/Row.BRD --seed 7 --out ${WORK}/S1.BRD)
run(0 out scramble ${WORK}/Row.BRD --seed 7 --out ${WORK}/S2.BRD --json)
expect_in("${out}" "\"finished\":true")
file(SHA256 ${WORK}/S1.BRD h1)
file(SHA256 ${WORK}/S2.BRD h2)
file(SHA256 ${WORK}/Row.BRD h0)
if(NOT h1 STREQUAL h2 OR h1 STREQUAL h0)
  message(FATAL_ERROR "scramble with one seed gave different boards, or left the board as it was")
endif()
run(0 out info ${WORK}/S1.BRD --json)
expect_in("${out}" "\"tiles\":5")
run(1 out scramble ${WORK}/New.BRD --seed 7 --out ${WORK}/S3.BRD)
expect_in("${out}" "Unable to scramble the board.")
if(EXISTS ${WORK}/S3.BRD)
  message(FATAL_ERROR "a scramble that could not start wrote its output")
endif()
run(2 out scramble ${WORK}/Row.BRD --out ${WORK}/S4.BRD)
run(2 out scramble ${WORK}/Row.BRD --seed -3 --out ${WORK}/S4.BRD)

# check --json tells whether the board can be scrambled.
run(0 out check ${WORK}/Row.BRD --json)
expect_in("${out}" "\"canScramble\":true")
run(0 out check ${WORK}/New.BRD --json)
expect_in("${out}" "\"canScramble\":false")

# A jump whose partner's mouth faces out of the board refuses the move; nothing leaves the board,
# and check names the end.
board(out "######" "#..B.#" "#....#" "#....#" "#.A..#" "######")
poke(out 11750 3 6 3 5 6 4)
write_record("${out}" ${WORK}/Out.BRD)
run(0 out move ${WORK}/Out.BRD --json 3,5,4 --out ${WORK}/OutMoved.BRD)
expect_eq("${out}" "{\"move\":[3,5,4],\"result\":false,\"invalidation\":[3,6,4],\"overflow\":null,\"usedJumps\":[],\"usedTurns\":[]}\n")
file(SHA256 ${WORK}/Out.BRD h0)
file(SHA256 ${WORK}/OutMoved.BRD h1)
if(NOT h0 STREQUAL h1)
  message(FATAL_ERROR "a refused move changed the board")
endif()
run(1 out check ${WORK}/Out.BRD)
expect_in("${out}" "jump pair 1: end (5,6) side 4 faces outside the board: tiles cannot pass through it")

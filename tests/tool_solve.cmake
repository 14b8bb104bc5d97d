# End-to-end checks of quindelo-board analyse and solve: answers known by hand, a dead end whose
# example replays into it, and solutions that move replays back to the board's own pattern.
# Run with -DTOOL=<program> -DWORK=<scratch folder>.
file(REMOVE_RECURSE ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/cmake/BoardRecords.cmake)

# stdout(<expected exit> <output var> args...): the tool's standard output alone.
function(stdout expected outvar)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "${expected}")
    message(FATAL_ERROR "quindelo-board ${ARGN}: exit ${rc}, expected ${expected}\n${out}\n${err}")
  endif()
  set(${outvar} "${out}" PARENT_SCOPE)
endfunction()

# replays_to(<board> <target> <moves>): move plays the solution on the board and writes exactly
# the target file.
function(replays_to board target moves)
  string(STRIP "${moves}" moves)
  string(REPLACE "\n" ";" moves "${moves}")
  run(0 out move ${board} ${moves} --out ${WORK}/Replayed.BRD)
  file(SHA256 ${WORK}/Replayed.BRD h1)
  file(SHA256 ${target} h2)
  if(NOT h1 STREQUAL h2)
    message(FATAL_ERROR "${moves} on ${board} does not give ${target}:\n${out}")
  endif()
endfunction()

# Two tiles in a 2 x 2 field: they never pass each other on its ring of four cells, so 4 x 3
# placements; side by side they have one move each, across a diagonal two; the farthest
# placement is four moves away.
board(square "####" "#AB#" "#..#" "####")
write_record("${square}" ${WORK}/Square.BRD)
run(0 out analyse ${WORK}/Square.BRD --json)
expect_in("${out}" "{\"positions\":12,\"complete\":true,\"movesPerPosition\":2.67,\"deadEnds\":0,\"deadEndExample\":[],\"diameter\":4,\"scrambleDistance\":{")
# How many positions lie at each distance, and no scrambles solved: the analysis knows them.
expect_in("${out}" "\"seeds\":100},\"undecided\":0,\"layers\":[1,2,5,2,2],\"scrambleSolves\":null}")
run(0 out analyse ${WORK}/Square.BRD)
expect_in("${out}" "Positions: 12, every one play reaches")
expect_in("${out}" "Dead ends: none, every position reached can get back to the solved one")
expect_in("${out}" "Longest way back: 4 moves")
expect_in("${out}" "Positions by distance from the solved board: 1 2 5 2 2\n")
expect_in("${out}" "Scramble distance over 100 seeds: min 1, median 2, max 4\n")

# The scramble of a seed, solved both from the seed and from the scrambled file; move plays the
# answer back to the board's own pattern, byte for byte.
run(0 out scramble ${WORK}/Square.BRD --seed 7 --out ${WORK}/Square7.BRD)
stdout(0 bySeed solve ${WORK}/Square.BRD --seed 7)
stdout(0 byFile solve ${WORK}/Square.BRD --from ${WORK}/Square7.BRD)
expect_eq("${bySeed}" "${byFile}")
replays_to(${WORK}/Square7.BRD ${WORK}/Square.BRD "${bySeed}")

# A corridor: three pushes left is the only shortest way.
board(corridor "#######" "#A....#" "#######")
write_record("${corridor}" ${WORK}/Corridor.BRD)
run(0 out move ${WORK}/Corridor.BRD 2,2,2 3,2,2 4,2,2 --out ${WORK}/Far.BRD)
stdout(0 out solve ${WORK}/Corridor.BRD --from ${WORK}/Far.BRD)
expect_eq("${out}" "5,2,1\n4,2,1\n3,2,1\n")
run(0 out solve ${WORK}/Corridor.BRD --from ${WORK}/Far.BRD --json)
expect_in("${out}" "{\"moves\":[[5,2,1],[4,2,1],[3,2,1]],\"length\":3,\"optimal\":true,\"lowerBound\":3,\"positions\":")
run(0 out solve ${WORK}/Corridor.BRD --from ${WORK}/Far.BRD --json --optimal)
expect_in("${out}" "{\"moves\":[[5,2,1],[4,2,1],[3,2,1]],\"length\":3,\"optimal\":true,\"lowerBound\":3,\"positions\":")
run(3 out solve ${WORK}/Corridor.BRD --from ${WORK}/Far.BRD --max-positions 2)
expect_eq("${out}" "Search limit reached.\n")

# A board that shows its pattern already: nothing to print, and move takes the empty answer.
run(0 out solve ${WORK}/Corridor.BRD --from ${WORK}/Corridor.BRD)
expect_eq("${out}" "")
run(0 out solve ${WORK}/Corridor.BRD --from ${WORK}/Corridor.BRD --json)
expect_eq("${out}" "{\"moves\":[],\"length\":0,\"optimal\":true,\"lowerBound\":0,\"positions\":1}\n")
replays_to(${WORK}/Corridor.BRD ${WORK}/Corridor.BRD "")

# Eight tiles in a 3 x 3 field, scrambled further than the exact search looks in 500 positions:
# a way back that may not be the shortest, never shorter than the bound it states, and it replays.
board(eight "#####" "#ABC#" "#DEF#" "#GH.#" "#####")
write_record("${eight}" ${WORK}/Eight.BRD)
run(0 out scramble ${WORK}/Eight.BRD --seed 5 --out ${WORK}/Eight5.BRD)
stdout(0 out solve ${WORK}/Eight.BRD --from ${WORK}/Eight5.BRD --max-positions 500)
replays_to(${WORK}/Eight5.BRD ${WORK}/Eight.BRD "${out}")
run(0 json solve ${WORK}/Eight.BRD --seed 5 --max-positions 500 --json)
string(REGEX MATCH "\"length\":([0-9]+),\"optimal\":(true|false),\"lowerBound\":([0-9]+)," m "${json}")
if(NOT m OR CMAKE_MATCH_1 LESS CMAKE_MATCH_3)
  message(FATAL_ERROR "a length and a bound no greater expected:\n${json}")
endif()

# A row closed on itself by a jump pair, move step 2: each drag step turns it two cells, and the
# answer lists both calls of the step.
board(loop "######" "#ABCD#" "######")
poke(loop 11750 1 2 2 6 2 1)
poke(loop 16200 2)
write_record("${loop}" ${WORK}/Loop.BRD)
run(0 out scramble ${WORK}/Loop.BRD --seed 3 --out ${WORK}/Loop3.BRD)
stdout(0 out solve ${WORK}/Loop.BRD --seed 3)
string(REGEX MATCHALL "[0-9]+,[0-9]+,[0-9]+" calls "${out}")
list(LENGTH calls n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "one drag step of two calls expected:\n${out}")
endif()
replays_to(${WORK}/Loop3.BRD ${WORK}/Loop.BRD "${out}")

# Two jump pairs share the mouth on the left of (3,2), and the later one decides: the tile leaves
# its middle cell through the first pair and never finds the way back.
board(shared "#######" "#.#A#.#" "#######")
poke(shared 11750 5 2 1 3 2 1 3 2 1 5 2 2)
write_record("${shared}" ${WORK}/Shared.BRD)
run(0 out analyse ${WORK}/Shared.BRD --json)
expect_eq("${out}" "{\"positions\":3,\"complete\":true,\"movesPerPosition\":1.00,\"deadEnds\":2,\"deadEndExample\":[[4,2,2]],\"diameter\":0,\"scrambleDistance\":{\"min\":null,\"median\":null,\"max\":null,\"seeds\":100},\"undecided\":0,\"layers\":[1,1,1],\"scrambleSolves\":null}\n")
run(0 out analyse ${WORK}/Shared.BRD)
expect_in("${out}" "Dead ends: 2 positions cannot get back to the solved one")
expect_in("${out}" "A way from the solved position into one (1 move): 4,2,2")
# Only the pattern itself gets back: the longest way back says so rather than a bare 0.
expect_in("${out}" "Longest way back: 0 moves: only the pattern itself can get back; 2 positions cannot\n")
expect_in("${out}" "min no way back, median no way back, max no way back")
run(0 out move ${WORK}/Shared.BRD 4,2,2 --out ${WORK}/Dead.BRD)
run(1 out solve ${WORK}/Shared.BRD --from ${WORK}/Dead.BRD)
expect_eq("${out}" "No solution.\n")
run(1 out solve ${WORK}/Shared.BRD --from ${WORK}/Dead.BRD --json)
expect_in("${out}" "{\"moves\":null,\"length\":null,\"optimal\":false,\"lowerBound\":")
expect_in("${out}" "\"message\":\"No solution.\"}")

# Nothing to scramble, usage errors, a missing file.
run(1 out solve ${WORK}/New.BRD --seed 1)
expect_eq("${out}" "Unable to scramble the board.\n")
run(2 out solve ${WORK}/Corridor.BRD)
run(2 out solve ${WORK}/Corridor.BRD --seed 1 --from ${WORK}/Far.BRD)
run(2 out solve ${WORK}/Corridor.BRD --seed x)
# A search cut by its limit reports what it reached and exits 3. The scrambles lie beyond the cut:
# they are solved one by one, each within the search limit, and their lengths listed.
run(3 out analyse ${WORK}/Square.BRD --max-positions 5 --json)
expect_in("${out}" "{\"positions\":5,\"complete\":false,")
string(REGEX MATCH "\"layers\":\\[1,2,2\\],\"scrambleSolves\":{\"seeds\":100,\"found\":([0-9]+),\"proved\":([0-9]+),\"min\":([0-9]+|null),\"median\":([0-9]+|null),\"max\":([0-9]+|null),\"lowerBoundMedian\":[0-9]+,\"lengths\":\\[([0-9null,]+)\\]}}" m "${out}")
string(REPLACE "," ";" lengths "${CMAKE_MATCH_6}")
list(LENGTH lengths n)
list(FILTER lengths EXCLUDE REGEX null)
list(LENGTH lengths found)
if(NOT m OR NOT n EQUAL 100 OR NOT found EQUAL CMAKE_MATCH_1 OR CMAKE_MATCH_2 GREATER CMAKE_MATCH_1)
  message(FATAL_ERROR "100 scrambles solved, their lengths listed, expected:\n${out}")
endif()
run(3 out analyse ${WORK}/Square.BRD --max-positions 5)
expect_in("${out}" "Positions: 5, where the search limit cut the search")
expect_in("${out}" "Positions by distance from the solved board: 1 2 2\n")
expect_in("${out}" "Scramble distance over 100 seeds, by solving: min ")
expect_in("${out}" " proved shortest; at least ")

# Two jump pairs share a mouth above a row, cut: positions whose way back may lie beyond the limit,
# and, where a tile below is shut in, dead ends among them.
board(above "#######" "#.#A#.#" "#B....#" "#######")
poke(above 11750 5 2 1 3 2 1 3 2 1 5 2 2)
write_record("${above}" ${WORK}/Above.BRD)
run(3 out analyse ${WORK}/Above.BRD --max-positions 8)
expect_in("${out}" "Dead ends: none among 8 positions searched; 6 reach the solved board only through positions beyond the limit\n")
expect_in("${out}" "Positions by distance from the solved board: 1 4 3\n")
run(3 out analyse ${WORK}/Above.BRD --max-positions 8 --json)
expect_in("${out}" "\"deadEnds\":0,")
expect_in("${out}" "\"undecided\":6,\"layers\":[1,4,3],")
board(pit "#######" "#.#A#.#" "#B#####" "#.#B###" "#######")
poke(pit 11750 5 2 1 3 2 1 3 2 1 5 2 2)
write_record("${pit}" ${WORK}/Pit.BRD)
run(3 out analyse ${WORK}/Pit.BRD --max-positions 12)
expect_in("${out}" "Dead ends: 6 positions cannot get back to the solved one; 2 reach the solved board only through positions beyond the limit\n")

run(2 out analyse ${WORK}/Corridor.BRD --max-positions 0)
run(2 out analyse)
run(1 out analyse ${WORK}/Missing.BRD)

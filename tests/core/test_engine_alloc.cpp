// SPDX-License-Identifier: MIT
// MoveTile allocates nothing: test mode calls it on every mouse move and a scramble calls it
// thousands of times. Counted by replacing the global operator new for this test program.
#include "board_picture.h"
#include "engine/Scramble.h"
#include "engine/UnitEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace quindelo {
namespace {

TEST(MoveTile, AllocatesNothing) {
    auto row = test::BoardFromPicture("######## #ABCD..# #E.....# #F....G# ########");
    test::AddLink(*row, 2, 2, 2, 3);
    test::AddLink(*row, 2, 3, 2, 4);
    auto loop = test::BoardFromPicture("###### #ABCD# ######");
    test::AddJump(*loop, 1, 2, 2, 6, 2, 1);
    auto turn = test::BoardFromPicture("###### #....# ##A..# ###..# ######");
    test::AddTurn(*turn, 2, 4, 2);
    auto engine = std::make_unique<TEngine>();

    const long before = allocations;
    EXPECT_TRUE(engine->MoveTile(*row, 2, 2, DirRight));  // a linked column pushes three rows
    EXPECT_FALSE(engine->MoveTile(*row, 7, 4, DirRight)); // refused at the ring
    EXPECT_FALSE(engine->MoveTile(*row, 1, 1, DirRight)); // a block
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(engine->MoveTile(*loop, 2, 2, DirRight));
    EXPECT_TRUE(engine->MoveTile(*turn, 3, 3, DirLeft));
    EXPECT_TRUE(CanScramble(*engine, *loop));
    EXPECT_EQ(allocations - before, 0);
}

} // namespace
} // namespace quindelo

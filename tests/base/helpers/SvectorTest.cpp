/*
 * Checks in a child process that vec's indexing, both mutable and const, ends the run with status
 * 1 when the index is at or past the size. It also checks that such a run writes exactly one line
 * to standard output and nothing to standard error, and that the last valid index of a nested vec
 * still reads and writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/helpers/svector.h"
#include "support/ChildProcess.h"

namespace {

// The exact line expected on standard output; the index and size are printed as unsigned long.
std::string Line(unsigned long index, unsigned long size) {
    return "Forbidden access on svector element " + std::to_string(index) + ", for vector size " +
           std::to_string(size) + " in file helpers/svector\n";
}

TEST(Svector, RejectsIndicesAtOrPastTheEndWithOneLineOnStandardOutput) {
    struct Case {
        std::size_t size;
        int index;
        bool constAccess;
        unsigned long printedIndex;
    };
    const Case cases[] = {
        {3, 3, false, 3},  {3, 3, true, 3},   {0, 0, false, 0},
        {2, -1, false, 4294967295UL},  // a negative int arrives as its unsigned 32-bit value
        {2, 7, true, 7},
    };
    for (const auto& c : cases) {
        auto r = RunInChild([&] {
            vec<int> v(c.size, 5);
            const vec<int>& cv = v;
            // The volatile target keeps the out-of-range read from being dropped, so the check in
            // operator[] really runs.
            volatile int x = c.constAccess ? cv[c.index] : v[c.index];
            (void)x;
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, Line(c.printedIndex, c.size));
        EXPECT_EQ(r.err, "");
    }
}

TEST(Svector, AcceptsTheLastIndex) {
    vec<vec<int> > table(2, vec<int>(3, 0));
    table[1][2] = 7;
    EXPECT_EQ(table[1][2], 7);
}

}  // namespace

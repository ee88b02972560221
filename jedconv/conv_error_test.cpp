// jedconv's error text: the line, when there is one, in front of the fault,
// for any line a file can have.
#include "jedconv/conv_error.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorText, PutsTheLineInFrontWhenThereIsOne)
{
    EXPECT_EQ("no QF field gives the fuse count", error_text(conv_error{0, "no QF field gives the fuse count"}));
    EXPECT_EQ("line 7: F field cannot be read", error_text(conv_error{7, "F field cannot be read"}));
    EXPECT_EQ("line 4294967297: F field cannot be read", error_text(conv_error{4294967297u, "F field cannot be read"}));
}

}  // namespace

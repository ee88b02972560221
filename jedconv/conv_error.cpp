// jedconv's errors read like the JEDEC library's, whose form they take.
#include "jedconv/conv_error.h"

std::string error_text(const conv_error& error)
{
    return fusekit::problem_text(fusekit::problem{error.what, "", error.line});
}

// A test's designs read and fitted through design_builder.h, where a
// refusal is a failure of the test that shows its problem.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/design_builder.h"
#include "tests/design_text.h"

// The design of the text; what was read of it where a line is refused.
inline fusekit::fitter::design design_of(const std::string& text, const fusekit::fitter::pin_names& names = {})
{
    fusekit::fitter::design plan;
    fusekit::problem why;
    if (!read_design(text, names, &plan, &why))
        ADD_FAILURE() << "the design is not read: " << problem_text(why) << "\n" << text;
    return plan;
}

// The fuses build_design gives the text; none where it refuses it.
inline std::vector<uint8_t> fuses_of(const fusekit::devices::device& dev, const std::string& text,
                                     const std::string& mode = "", const fusekit::fitter::pin_names& names = {})
{
    std::vector<uint8_t> fuses;
    fusekit::problem why;
    if (!build_design(dev, text, names, mode, &fuses, &why))
        ADD_FAILURE() << "the design is not built: " << problem_text(why) << "\n" << text;
    return fuses;
}

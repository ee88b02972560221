// The fitter's steps as its tests take them: a design read from lines of
// one file, its fuses fitted and proven, each a failure of the test where
// the step refuses.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fitter/design.h"
#include "fitter/fit.h"
#include "fitter/proof.h"

namespace fusekit::fitter {

// The design of the lines, read as lines 1, 2, ... of d.eqn.
inline design read_text(const std::vector<std::string>& lines)
{
    design_reader read;
    int number = 0;
    problem why;
    for (const std::string& text : lines)
        if (!read_design_line(read, text, {"d.eqn", ++number}, &why))
            ADD_FAILURE() << "line " << number << " refused: " << why.what;
    return read.plan;
}

// The fuses fit_design gives the design; none where it refuses it.
inline std::vector<uint8_t> fitted(const devices::device& dev, const design& plan, const std::string& mode = "")
{
    std::vector<uint8_t> fuses;
    problem why;
    if (!fit_design(dev, plan, mode, &fuses, &why))
        ADD_FAILURE() << "not fitted: " << problem_text(why);
    return fuses;
}

// Why fit_design refuses the design; nothing where it fits it.
inline problem misfit(const devices::device& dev, const design& plan, const std::string& mode = "")
{
    std::vector<uint8_t> fuses;
    problem why;
    if (fit_design(dev, plan, mode, &fuses, &why))
        ADD_FAILURE() << "fitted";
    return why;
}

// What prove_fit finds of the fuses; a difference where it cannot read them.
inline devices::logic_difference proven(const devices::device& dev, const design& plan,
                                        const std::vector<uint8_t>& fuses)
{
    devices::logic_difference found;
    found.kind = devices::DIFFERENT_VALUE;
    problem why;
    if (!prove_fit(dev, plan, fuses, &found, &why))
        ADD_FAILURE() << "the fuses are not read: " << why.what;
    return found;
}

}  // namespace fusekit::fitter

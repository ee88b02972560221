// The tests' road to fuses: the fitter's, its faults given as one text.
#include "tests/design_builder.h"

#include "devices/device_lines.h"
#include "fitter/fit.h"
#include "jedec/jedec_write.h"

using fusekit::devices::all_devices;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_config;
using fusekit::devices::CLOCK_TERM;
using fusekit::devices::CONTROL_TERM;
using fusekit::devices::device;
using fusekit::devices::device_lines;
using fusekit::devices::device_mode;
using fusekit::devices::FEEDBACK_PIN;
using fusekit::devices::FEEDBACK_REGISTER_Q;
using fusekit::devices::FEEDBACK_SUM;
using fusekit::devices::output_cell;

using fusekit::jedec::write_jedec;

bool build_design(const device& dev, const std::string& text, const fusekit::fitter::pin_names& names,
                  const std::string& mode, std::vector<uint8_t>* fuses, fusekit::problem* error)
{
    fusekit::fitter::design plan;
    // The && fixes the order: the fitter sees a plan only after the text was read, so an unknown
    // pin name is reported ahead of a fault of the device or mode.
    return read_design(text, names, &plan, error) && fusekit::fitter::fit_design(dev, plan, mode, fuses, error);
}

std::string device_jedec(const device& dev, const std::vector<uint8_t>& fuses)
{
    return write_jedec(dev.name, fuses, device_lines(dev), dev.pin_count);
}

std::string device_map(const std::vector<uint8_t>& fuses)
{
    std::string map(fuses.size(), '\0');
    // XOR with 1 turns JEDEC 0 (intact) into 1 and JEDEC 1 (blown) into 0. The fuses must hold
    // nothing but 0 and 1: a 2 would come out as 3.
    for (size_t i = 0; i < fuses.size(); ++i)
        map[i] = static_cast<char>(fuses[i] ^ 1);
    return map;
}

// With own_terms set, every form passes; the tests on clock, reset, preset and feedback narrow the
// list only when it is clear.
static bool built_from_equations(const cell_config& how, bool own_terms)
{
    bool registered = how.kind != CELL_COMBINATIONAL;
    // A reserved form is passed over, so that it does not bar its device from either list.
    if (how.reserved)
        return true;
    if (!own_terms && registered &&
        (how.clock == CLOCK_TERM || how.reset == CONTROL_TERM || how.preset == CONTROL_TERM ||
         how.feedback == FEEDBACK_PIN))
        return false;
    // With own_terms clear, a register's Q may be read back on a registered cell but not beside a
    // combinational output; a sum read back bars both kinds.
    return own_terms || (how.feedback != FEEDBACK_SUM && !(!registered && how.feedback == FEEDBACK_REGISTER_Q));
}

static std::vector<const device*> devices_whose_cells(bool own_terms)
{
    std::vector<const device*> list;
    for (const device* one : all_devices()) {
        bool all = true;
        for (const device_mode& mode : one->modes)
            for (const output_cell& cell : mode.cells)
                for (const cell_config& how : cell.configs)
                    all = all && built_from_equations(how, own_terms);
        if (all)
            list.push_back(one);
    }
    return list;
}

std::vector<const device*> devices_built_from_equations()
{
    return devices_whose_cells(false);
}

std::vector<const device*> devices_assembled_from_equations()
{
    return devices_whose_cells(true);
}

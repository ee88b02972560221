// The equations of cells the 20- and 24-pin PALs do not have, written from
// small descriptions: a cell's own clock, reset and preset terms and its
// bypass, an enable term gated by the output-enable pin, the shared terms
// of an OR array, and the registers and sums a macrocell reads back.
#include "fusedec/frontend/device_equations.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "devices/test_fuses.h"
#include "devices/test_small_devices.h"
#include "fusedec/frontend/device_pins.h"
#include "fusedec/frontend/equations.h"

using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::mode_fuses;
using fusekit::devices::own_terms_device;
using fusekit::devices::put_row;
using fusekit::devices::read_device_logic;
using fusekit::devices::set_cell;
using fusekit::devices::tiny_fpla;
using fusekit::devices::tiny_macrocell_device;

namespace {

// The equations the logic of dev's fuses gives.
std::string equations_of(const device& dev, const std::vector<uint8_t>& fuses)
{
    device_logic logic;
    fusekit::problem error;
    if (!read_device_logic(dev, fuses, &logic, &error))
        return error.what;
    char* text = nullptr;
    size_t size = 0;
    out_stream = open_memstream(&text, &size);
    write_device_equations(logic);
    std::fclose(out_stream);
    out_stream = nullptr;
    std::string written(text, size);
    std::free(text);
    return written;
}

// The fuses of dev's one mode with the rows as given and the cell on pin
// set to config (its polarity fuse 0).
std::vector<uint8_t> fuses_of(const device& dev, int pin, int config, const std::vector<std::string>& rows)
{
    std::vector<uint8_t> fuses = mode_fuses(dev, "");
    set_cell(dev, &fuses, pin, config, 0);
    for (size_t row = 0; row < rows.size(); ++row)
        put_row(dev, &fuses, static_cast<int>(row), rows[row]);
    return fuses;
}

TEST(DeviceEquations, WriteEveryKindOfCellInTheNotation)
{
    const device& own = own_terms_device();
    const device& cell = tiny_macrocell_device();
    const struct {
        const char* what;
        const device* dev;
        int config;
        std::vector<std::string> rows;
        const char* equations;
    } cases[] = {
        // Rows: enable, preset, reset, clock, then the sum.
        {"own clock, reset and preset terms", &own, 0, {"1", "2", "~2", "~1 2", "3", "false", "false"},
         "3 cs = 1 ~4\n3 := 3.pin\n3 ck = ~1 2\n3 ar = ~2\n3 ap = 2\n\n"},
        {"a clock term that never holds", &own, 0, {"1", "false", "false", "false", "false", "false", "false"},
         "3 cs = 1 ~4\n3 := false\n\n"},
        {"a register bypassed by its reset and preset", &own, 0, {"1", "true", "true", "2", "3", "~1", "false"},
         "3 cs = 1 ~4\n3 = 3\n3 = ~1\n\n"},
        {"an enable term never true, gated", &own, 0, {"false", "true", "true", "2", "3", "false", "false"},
         "3 cs = false\n3 = 3\n\n"},
        // Rows: two sum rows, the enable, the shared preset and reset.
        {"a register read back as Q", &cell, 0, {"1 r3", "false", "true", "2", "~1"},
         "3 cs = true\n3 := 1 3\n3 ar = ~1\n3 sp := 2\n\n"},
        {"a register beside a combinational output", &cell, 1, {"1 r3", "~2", "2", "2", "~1"},
         "3 cs = 2\n3 = 1 3.q\n3 = ~2\n3.q := 1 3.q\n3.q := ~2\n3.q ar = ~1\n3.q sp := 2\n\n"},
        {"a register that reads its own sum", &cell, 2, {"~s3", "false", "true", "false", "false"},
         "3 cs = true\n3 := ~3.sum\n\n"},
        {"a combinational output read from its pin", &cell, 3, {"1 ~3", "false", "true", "2", "~1"},
         "3 cs = true\n3 = 1 ~3\n\n"},
        {"a register read back from its pin", &cell, 4, {"1 ~3", "false", "true", "false", "false"},
         "3 cs = true\n3 := 1 ~3.pin\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.equations, equations_of(*c.dev, fuses_of(*c.dev, 3, c.config, c.rows))) << c.what;
}

// Each output of an OR array lists the terms joined to it; a term joined to
// two outputs is a line of each.
TEST(DeviceEquations, WriteTheSharedTermsOfAnOrArrayUnderEachOutput)
{
    const device& pla = tiny_fpla();
    std::vector<uint8_t> fuses(static_cast<size_t>(pla.fuse_count), 1);
    for (const auto& [row, text] : std::vector<std::pair<int, std::string>>{
             {0, "1"}, {1, "~2"}, {2, "~1 2"}, {3, "true"}, {4, "2"}})
        put_row(pla, &fuses, row, text);
    for (int fuse : {4, 6 + 4, 6 + 5, 12 + 5, 27})
        fuses[static_cast<size_t>(fuse)] = 0;
    EXPECT_EQ("3 cs = true\n~3 = 1\n~3 = ~2\n\n4 cs = 2\n4 = ~2\n4 = ~1 2\n\n", equations_of(pla, fuses));
}

}  // namespace

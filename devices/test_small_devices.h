// For tests: small descriptions of the kinds of cell the 20- and 24-pin
// PALs do not have, so that the decoder, the equations and the proof can be
// tested on a few rows each. Header only; no program links it.
#pragma once

#include "devices/device_build.h"

namespace fusekit::devices {

// A cell with terms of its own, as a PAL20RA10's: an enable term that the
// output-enable pin gates too, a clock term, reset and preset terms, in the
// order its configuration gives; where the reset and preset terms both
// always hold, the register is bypassed.
inline const device& own_terms_device()
{
    static const device tiny = {
        .name = "OWNTERMS",
        .pin_count = 5,
        .fuse_count = 7 * 6,
        .rows = 7,
        .columns = 6,
        .modes = {{
            .pins = pin_roles("IIBEP"),
            .array_inputs = {1, 2, 3},
            .cells = {{
                .pin = 3,
                .first_row = 0,
                .rows = 7,
                .configs = {own_terms_register()},
                .fixed_polarity = ACTIVE_HIGH,
            }},
        }},
    };
    return tiny;
}

// Two such cells of eight rows, each an enable term that the output enable
// pin (pin 5) gates, then its preset, reset and clock terms and four rows of
// sum, with a polarity fuse each: for the fitter, which must place a design
// in cells that share the array. The array reads pins 1 to 3 and both I/O
// pins at their pins.
inline const device& own_terms_pair()
{
    static const device dev = [] {
        std::vector<output_cell> cells;
        for (int i = 0; i < 2; ++i)
            cells.push_back({
                .pin = 7 - i,
                .first_row = 8 * i,
                .rows = 8,
                .configs = {own_terms_register()},
                .polarity_fuse = 16 * 10 + i,
                .polarity_if_0 = ACTIVE_LOW,
            });
        return device{
            .name = "OWN8",
            .pin_count = 8,
            .fuse_count = 16 * 10 + 2,
            .rows = 16,
            .columns = 10,
            .fields = {{.name = "polarity", .first = 160, .count = 2}},
            .modes = {{
                .pins = pin_roles("IIIPEBBP"),
                .array_inputs = {1, 2, 3, 6, 7},
                .cells = cells,
            }},
        };
    }();
    return dev;
}

// An FPLA in small: three shared terms, each a row of four AND fuses and then
// an OR fuse per output; then an enable row per output, apart from the
// terms; then a polarity fuse per output.
inline const device& tiny_fpla()
{
    static const device tiny = {
        .name = "TINYPLA",
        .pin_count = 5,
        .fuse_count = 3 * 6 + 2 * 4 + 2,
        .rows = 5,
        .columns = 4,
        .row_runs = {{.rows = 3, .first_fuse = 0, .fuse_step = 6}, {.rows = 2, .first_fuse = 18, .fuse_step = 4}},
        .or_array = {.first_row = 0, .terms = 3, .outputs = 2, .first_fuse = 4, .term_step = 6, .output_step = 1},
        .fields = {{.name = "polarity", .first = 26, .count = 2}},
        .modes = {{
            .pins = pin_roles("IIOOP"),
            .array_inputs = {1, 2},
            .cells = {{.pin = 3,
                       .configs = {{.enable = ENABLE_TERM, .feedback = FEEDBACK_NONE}},
                       .polarity_fuse = 26,
                       .polarity_if_0 = ACTIVE_HIGH,
                       .enable_row = 3,
                       .or_output = 0},
                      {.pin = 4,
                       .configs = {{.enable = ENABLE_TERM}},
                       .polarity_fuse = 27,
                       .polarity_if_0 = ACTIVE_HIGH,
                       .enable_row = 4,
                       .or_output = 1}},
        }},
    };
    return tiny;
}

// A cell of several configurations, as an 18CV8's: its config fuses 30, 31
// and 32 choose a register or a combinational output and what the array
// reads back (the register's Q, or the sum itself, or the pin), fuse 33 its
// polarity; its enable row lies after its sum, and the device shares a
// synchronous preset (row 3) and an asynchronous reset (row 4).
inline const device& tiny_macrocell_device()
{
    static const device tiny = [] {
        cell_config registered = {.kind = CELL_REGISTERED, .enable = ENABLE_TERM, .feedback = FEEDBACK_REGISTER_Q};
        cell_config buried = {.enable = ENABLE_TERM, .feedback = FEEDBACK_REGISTER_Q};
        cell_config sum_read = {.kind = CELL_REGISTERED, .enable = ENABLE_TERM, .feedback = FEEDBACK_SUM};
        cell_config pin_read = {.enable = ENABLE_TERM, .feedback = FEEDBACK_PIN};
        cell_config register_pin_read = {.kind = CELL_REGISTERED, .enable = ENABLE_TERM, .feedback = FEEDBACK_PIN};
        return device{
            .name = "TINYCELL",
            .pin_count = 4,
            .fuse_count = 5 * 6 + 4,
            .rows = 5,
            .columns = 6,
            .reset_row = 4,
            .preset_row = 3,
            .fields = {{.name = "config", .first = 30, .count = 4}},
            .modes = {{
                .pins = pin_roles("CIBP"),
                .array_inputs = {1, 2, 3},
                .cells = {{.pin = 3,
                           .first_row = 0,
                           .rows = 2,
                           .config_fuses = {30, 31, 32},
                           .configs = {registered, buried, sum_read, pin_read, register_pin_read, reserved_config(),
                                       reserved_config(), reserved_config()},
                           .polarity_fuse = 33,
                           .polarity_if_0 = ACTIVE_HIGH,
                           .enable_row = 2}},
            }},
        };
    }();
    return tiny;
}

}  // namespace fusekit::devices

// A small device for the fitter's tests of a register's own terms: two
// cells of eight rows, each an enable term that the output enable pin
// (pin 5) gates, then its preset, reset and clock terms and four rows of
// sum; a register whose reset and preset terms both hold is left out of
// the path. The array reads pins 1 to 3 and both I/O pins at their pins.
#pragma once

#include "devices/device_build.h"

inline const device& own_terms_device()
{
    static const device dev = [] {
        std::vector<output_cell> cells;
        for (int i = 0; i < 2; ++i)
            cells.push_back({
                .pin = 7 - i,
                .first_row = 8 * i,
                .rows = 8,
                .configs = {{
                    .kind = CELL_REGISTERED,
                    .enable = ENABLE_TERM_AND_OE_PIN,
                    .feedback = FEEDBACK_PIN,
                    .clock = CLOCK_TERM,
                    .reset = CONTROL_TERM,
                    .preset = CONTROL_TERM,
                    .bypass = BYPASS_BY_RESET_AND_PRESET,
                    .term_order = {TERM_ENABLE, TERM_PRESET, TERM_RESET, TERM_CLOCK},
                }},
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

// The field-programmable logic arrays: the 82S153 and the CK2605 (20 pins)
// and the 82S100 and 82S101 (28 pins), each also sold as a PLS part of the
// same number.
//
// Their product terms are shared: any term can join the sum of any output
// through a fuse of the OR array. In the file each term is one row of AND
// fuses followed at once by its OR fuses, one per output; an intact OR fuse
// joins the term to that output. After the terms an output's polarity fuse,
// 0 active high (the output's EX-OR gate then passes the sum), 1 active low.
//
// The 20-pin parts read pins 1 to 8 and their ten I/O pins (9 and 11 to 19)
// back from the pins, and each I/O pin has an enable term of its own after
// the product terms: the 82S153 has 32 product terms, the CK2605 16. Their OR
// fuses and polarity fuses name the outputs from pin 19 down to 9, their
// enable terms from pin 9 up.
//
// The 28-pin parts have 48 product terms over sixteen inputs (pins 9 down to
// 2, then 27 down to 20) and eight outputs (pins 18 to 15 and 13 to 10), all
// driven while pin 19 (/CE) is low; the 82S101's outputs are open collector,
// which is the same logic. Pin 1 is for programming only.
//
// None names a replacement: a GAL16V8 has no cells on pins 9 and 11 and at
// most eight terms for an output, where any of these outputs may take all
// of the shared terms; the 28-pin parts have no GAL of their size.
#include "devices/device_build.h"

#include <string>

namespace fusekit::devices {

namespace {

// A 20-pin part of `terms` product terms.
device fpla20(const char* name, int terms, bool default_for_count)
{
    const int columns = 36, outputs = 10;
    const int term_step = columns + outputs;
    const int enable_first = terms * term_step;
    const int polarity_first = enable_first + outputs * columns;
    const int io_pins[outputs] = {9, 11, 12, 13, 14, 15, 16, 17, 18, 19};  // the enable terms' order
    device part = {
        .name = name,
        .pin_count = 20,
        .fuse_count = polarity_first + outputs,
        .rows = terms + outputs,
        .columns = columns,
        .row_runs = {{.rows = terms, .first_fuse = 0, .fuse_step = term_step},
                     {.rows = outputs, .first_fuse = enable_first, .fuse_step = columns}},
        .or_array = {.first_row = 0, .terms = terms, .outputs = outputs, .first_fuse = columns,
                     .term_step = term_step, .output_step = 1},
        .fields = {{.name = "polarity", .first = polarity_first, .count = outputs}},
        .modes = {{
            .pins = pin_roles("IIIIIIIIBPBBBBBBBBBP"),
            .array_inputs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19},
        }},
        .default_for_count = default_for_count,
    };
    for (int k = 0; k < outputs; ++k) {
        int from_top = outputs - 1 - k;  // the OR and polarity fuses count from pin 19
        part.modes[0].cells.push_back({
            .pin = io_pins[k],
            .first_row = terms,
            .rows = 0,
            .configs = {{.kind = CELL_COMBINATIONAL, .enable = ENABLE_TERM, .feedback = FEEDBACK_PIN}},
            .polarity_fuse = polarity_first + from_top,
            .polarity_if_0 = ACTIVE_HIGH,
            .enable_row = terms + k,
            .or_output = from_top,
        });
    }
    return part;
}

// A 28-pin part: 48 terms, eight outputs, no enable terms.
device fpla28(const char* name, bool default_for_count)
{
    const int terms = 48, columns = 32, outputs = 8;
    const int term_step = columns + outputs;
    const int polarity_first = terms * term_step;
    const int out_pins[outputs] = {18, 17, 16, 15, 13, 12, 11, 10};  // F0 to F7
    device part = {
        .name = name,
        .pin_count = 28,
        .fuse_count = polarity_first + outputs,
        .rows = terms,
        .columns = columns,
        .row_runs = {{.rows = terms, .first_fuse = 0, .fuse_step = term_step}},
        .or_array = {.first_row = 0, .terms = terms, .outputs = outputs, .first_fuse = columns,
                     .term_step = term_step, .output_step = 1},
        .fields = {{.name = "polarity", .first = polarity_first, .count = outputs}},
        .modes = {{
            .pins = pin_roles("PIIIIIIIIOOOOPOOOOEIIIIIIIIP"),
            .array_inputs = {9, 8, 7, 6, 5, 4, 3, 2, 27, 26, 25, 24, 23, 22, 21, 20},
        }},
        .default_for_count = default_for_count,
    };
    for (int k = 0; k < outputs; ++k)
        part.modes[0].cells.push_back({
            .pin = out_pins[k],
            .first_row = terms,
            .rows = 0,
            .configs = {{.kind = CELL_COMBINATIONAL, .enable = ENABLE_OE_PIN, .feedback = FEEDBACK_NONE}},
            .polarity_fuse = polarity_first + k,
            .polarity_if_0 = ACTIVE_HIGH,
            .or_output = k,
        });
    return part;
}

}  // namespace

// The 82S153 stands for a file of 1842 fuses, the 82S100 for one of 1928.
const device_family& fpla_family()
{
    static const device_family family = listed_family({
        fpla20("82S153", 32, true), fpla20("PLS153", 32, false), fpla20("CK2605", 16, true),
        fpla28("82S100", true),     fpla28("PLS100", false),     fpla28("82S101", false),
        fpla28("PLS101", false),
    });
    return family;
}

}  // namespace fusekit::devices

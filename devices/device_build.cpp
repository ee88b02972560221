// The helpers the device descriptions are built with.
#include "devices/device_build.h"

#include <algorithm>
#include <stdexcept>

namespace fusekit::devices {

// Builds the pieces that device descriptions are assembled from and returns them by value, so a
// family can adjust the result before it registers the part. A family turns pin letters into
// roles, wraps them with the array's inputs in a mode, and then fills in the cells. The polarity
// helper works on a finished one-mode part instead: it reads the rows, columns and cells already
// set, so it has to run after them.
device_family listed_family(const std::vector<device>& parts)
{
    device_family family;
    for (const device& one : parts)
        family.names.push_back(one.name);
    // The lambda keeps its own copy of the list, so the family stays usable after the caller's
    // vector is gone.
    family.part = [parts](size_t i) { return parts[i]; };
    return family;
}

std::vector<pin_role> pin_roles(const std::string& letters)
{
    std::vector<pin_role> roles;
    roles.reserve(letters.size());
    for (char letter : letters) {
        switch (letter) {
        case 'I': roles.push_back(PIN_INPUT); break;
        case 'O': roles.push_back(PIN_OUTPUT); break;
        case 'B': roles.push_back(PIN_IO); break;
        case 'C': roles.push_back(PIN_CLOCK); break;
        case 'E': roles.push_back(PIN_OE); break;
        case 'P': roles.push_back(PIN_POWER); break;
        default: throw std::logic_error("pin role letter '" + std::string(1, letter) + "'");
        }
    }
    return roles;
}

device_mode mode_of(const pinout& pins)
{
    return {.pins = pin_roles(pins.pins), .array_inputs = pins.array_inputs};
}

cell_config reserved_config()
{
    return {.enable = ENABLE_NEVER, .reserved = true};
}

feedback_kind pin_feedback(const std::vector<int>& array_inputs, int pin)
{
    bool read = std::find(array_inputs.begin(), array_inputs.end(), pin) != array_inputs.end();
    return read ? FEEDBACK_PIN : FEEDBACK_NONE;
}

// The cells must already be in modes[0]. With 64 rows of 32 columns and 8 cells, the fuses are
// 2048 to 2055 and fuse_count becomes 2056.
void add_polarity_fuses(device& part)
{
    int first = part.rows * part.columns;
    std::vector<output_cell>& cells = part.modes[0].cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i].polarity_fuse = first + static_cast<int>(i);
        cells[i].polarity_if_0 = ACTIVE_LOW;
    }
    part.fields.push_back({.name = "polarity", .first = first, .count = static_cast<int>(cells.size())});
    part.fuse_count = first + static_cast<int>(cells.size());
}

cell_config own_terms_register()
{
    return {
        .kind = CELL_REGISTERED,
        .enable = ENABLE_TERM_AND_OE_PIN,
        .feedback = FEEDBACK_PIN,
        .clock = CLOCK_TERM,
        .reset = CONTROL_TERM,
        .preset = CONTROL_TERM,
        .bypass = BYPASS_BY_RESET_AND_PRESET,
        .term_order = {TERM_ENABLE, TERM_PRESET, TERM_RESET, TERM_CLOCK},
    };
}

std::vector<output_cell> v10_cells(const std::vector<int>& pins, const std::vector<int>& sum_rows, int cells_first)
{
    std::vector<output_cell> cells;
    // With sum_rows starting 8, 10, the first cell owns rows 1 to 9 (enable in row 1) and the
    // second starts at row 10.
    int first_row = 1;
    for (size_t i = 0; i < pins.size(); ++i) {
        const int s0 = cells_first + 2 * static_cast<int>(i);
        cells.push_back({
            .pin = pins[i],
            .first_row = first_row,
            .rows = 1 + sum_rows[i],
            .config_fuses = {s0 + 1},  // S1
            .configs = {{.kind = CELL_REGISTERED, .enable = ENABLE_TERM, .feedback = FEEDBACK_REGISTER_QBAR},
                        {.kind = CELL_COMBINATIONAL, .enable = ENABLE_TERM, .feedback = FEEDBACK_PIN}},
            .polarity_fuse = s0,  // S0
            .polarity_if_0 = ACTIVE_LOW,
        });
        first_row += 1 + sum_rows[i];
    }
    return cells;
}

}  // namespace fusekit::devices

// The helpers the device descriptions are built with.
#include "devices/device_build.h"

#include <algorithm>
#include <stdexcept>

// Turns short letter strings and plain numbers into the pin roles, modes and cells of a device.
// mode_of builds on pin_roles, and reserved_config on config, while add_polarity_fuses and
// replaced_by amend parts already put together. An unknown pin letter throws std::logic_error, so
// a mistyped table cannot yield a list that is one pin short.
std::vector<pin_role> pin_roles(const std::string& letters)
{
    std::vector<pin_role> roles;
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
    device_mode mode;
    mode.pins = pin_roles(pins.pins);
    mode.array_inputs = pins.array_inputs;
    return mode;
}

cell_config config(cell_kind kind, enable_kind enable, feedback_kind feedback)
{
    cell_config how;
    how.kind = kind;
    how.enable = enable;
    how.feedback = feedback;
    return how;
}

cell_config reserved_config()
{
    cell_config how = config(CELL_COMBINATIONAL, ENABLE_NEVER, FEEDBACK_NONE);
    how.reserved = true;
    return how;
}

output_cell fixed_cell(int pin, int first_row, int rows, cell_config how, polarity fixed)
{
    output_cell cell;
    cell.pin = pin;
    cell.first_row = first_row;
    cell.rows = rows;
    cell.configs[0] = how;
    // The second entry is filled although config_fuse stays -1 and selects nothing, because
    // cell_config gives kind, enable and feedback no defaults and same_cell compares both entries.
    cell.configs[1] = how;
    cell.fixed_polarity = fixed;
    return cell;
}

feedback_kind pin_feedback(const std::vector<int>& array_inputs, int pin)
{
    bool read = std::find(array_inputs.begin(), array_inputs.end(), pin) != array_inputs.end();
    return read ? FEEDBACK_PIN : FEEDBACK_NONE;
}

void add_polarity_fuses(device& part)
{
    // Numbering starts right after the array, so rows, columns and the first mode's cells must be
    // set by now and no other field added. With 64 rows of 32 columns and eight cells, the fuses
    // are 2048 to 2055 and the count becomes 2056.
    int first = part.rows * part.columns;
    std::vector<output_cell>& cells = part.modes[0].cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i].polarity_fuse = first + static_cast<int>(i);
        cells[i].polarity_if_0 = ACTIVE_LOW;
    }
    part.fields.push_back({"polarity", first, static_cast<int>(cells.size())});
    part.fuse_count = first + static_cast<int>(cells.size());
}

std::vector<device> replaced_by(const std::string& replacement, std::vector<device> parts)
{
    for (device& part : parts)
        part.replacement = replacement;
    return parts;
}

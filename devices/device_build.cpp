// The helpers the device descriptions are built with.
#include "devices/device_build.h"

#include <stdexcept>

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
    cell.configs[1] = how;
    cell.fixed_polarity = fixed;
    return cell;
}

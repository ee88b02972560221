// The descriptions of the GALs of gal_v8_shape.h from their layout.
#include "devices/gal_v8_shape.h"

#include <cstring>

namespace {

// The cell i of the layout with its configurations for AC1 0 and AC1 1.
output_cell olmc(const gal_v8_layout& layout, int i, cell_config ac1_0, cell_config ac1_1)
{
    output_cell cell = fixed_cell(layout.top_pin - i, 8 * i, 8, ac1_0, ACTIVE_LOW);
    cell.config_fuse = layout.ac1_first + i;
    cell.configs[1] = ac1_1;
    cell.polarity_fuse = layout.xor_first + i;
    cell.polarity_if_0 = ACTIVE_LOW;
    return cell;
}

device_mode named_mode(const char* name, std::vector<fuse_setting> selects, const pinout& pins)
{
    device_mode mode = mode_of(pins);
    mode.name = name;
    mode.selects = selects;
    return mode;
}

device_mode simple_mode(const gal_v8_layout& layout)
{
    device_mode mode = named_mode("simple", {{layout.syn, 1}, {layout.ac0, 0}}, layout.simple);
    for (int i = 0; i < 8; ++i) {
        feedback_kind feedback = pin_feedback(mode.array_inputs, layout.top_pin - i);
        cell_config output = config(CELL_COMBINATIONAL, ENABLE_ALWAYS, feedback);
        cell_config input = feedback == FEEDBACK_NONE ? layout.simple_unread_input
                                                      : config(CELL_COMBINATIONAL, ENABLE_NEVER, feedback);
        mode.cells.push_back(olmc(layout, i, output, input));
    }
    return mode;
}

device_mode complex_mode(const gal_v8_layout& layout)
{
    device_mode mode = named_mode("complex", {{layout.syn, 1}, {layout.ac0, 1}}, layout.complex);
    for (int i = 0; i < 8; ++i) {
        feedback_kind feedback = pin_feedback(mode.array_inputs, layout.top_pin - i);
        mode.cells.push_back(olmc(layout, i, reserved_config(), config(CELL_COMBINATIONAL, ENABLE_TERM, feedback)));
    }
    return mode;
}

device_mode registered_mode(const gal_v8_layout& layout)
{
    device_mode mode = named_mode("registered", {{layout.syn, 0}, {layout.ac0, 1}}, layout.registered);
    for (int i = 0; i < 8; ++i)
        mode.cells.push_back(olmc(layout, i, config(CELL_REGISTERED, ENABLE_OE_PIN, FEEDBACK_REGISTER),
                                  config(CELL_COMBINATIONAL, ENABLE_TERM, FEEDBACK_PIN)));
    return mode;
}

device gal_v8_part(const gal_v8_layout& layout, const char* name)
{
    device part;
    part.name = name;
    part.pin_count = static_cast<int>(std::strlen(layout.simple.pins));
    part.fuse_count = layout.ac0 + 1;
    part.rows = 64;
    part.columns = layout.columns;
    part.row_disable_first = layout.ptd_first;
    part.power_up_reset = true;
    part.fields = {{"XOR", layout.xor_first, 8}, {"signature", layout.signature_first, 64},
                   {"AC1", layout.ac1_first, 8}, {"PTD", layout.ptd_first, 64},
                   {"SYN", layout.syn, 1},       {"AC0", layout.ac0, 1}};
    part.modes = {simple_mode(layout), complex_mode(layout), registered_mode(layout)};
    return part;
}

}  // namespace

std::vector<device> gal_v8_parts(const gal_v8_layout& layout, const std::vector<const char*>& names)
{
    std::vector<device> parts;
    for (const char* name : names)
        parts.push_back(gal_v8_part(layout, name));
    parts[0].default_for_count = true;
    return parts;
}

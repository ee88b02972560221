// The descriptions of the GALs of gal_v8_shape.h from their layout.
#include "devices/gal_v8_shape.h"

#include <cstring>

namespace fusekit::devices {

namespace {

// The cell i of the layout with its configurations for AC1 0 and AC1 1.
output_cell olmc(const gal_v8_layout& layout, int i, cell_config ac1_0, cell_config ac1_1)
{
    // Cell i owns rows 8 * i to 8 * i + 7: in the GAL20V8's layout cell 3 is pin 19, rows 24 to
    // 31, XOR fuse 2563 and AC1 fuse 2635. The AC1 value picks the entry of configs, so ac1_0 must
    // stay first.
    return {
        .pin = layout.top_pin - i,
        .first_row = 8 * i,
        .rows = 8,
        .config_fuses = {layout.ac1_first + i},
        .configs = {ac1_0, ac1_1},
        .polarity_fuse = layout.xor_first + i,
        .polarity_if_0 = ACTIVE_LOW,
    };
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
        // The lookup needs the array_inputs that mode_of took from the pinout. The GAL20V8's
        // simple list lacks pins 19 and 18, so its cells 3 and 4 get FEEDBACK_NONE and, with AC1
        // 1, the layout's simple_unread_input.
        feedback_kind feedback = pin_feedback(mode.array_inputs, layout.top_pin - i);
        cell_config output = {.enable = ENABLE_ALWAYS, .feedback = feedback};
        cell_config input =
            feedback == FEEDBACK_NONE ? layout.simple_unread_input : cell_config{.enable = ENABLE_NEVER, .feedback = feedback};
        mode.cells.push_back(olmc(layout, i, output, input));
    }
    return mode;
}

device_mode complex_mode(const gal_v8_layout& layout)
{
    device_mode mode = named_mode("complex", {{layout.syn, 1}, {layout.ac0, 1}}, layout.complex);
    for (int i = 0; i < 8; ++i) {
        feedback_kind feedback = pin_feedback(mode.array_inputs, layout.top_pin - i);
        // AC1 0 still needs an entry, or the enable-term configuration would move to the wrong
        // fuse value.
        mode.cells.push_back(olmc(layout, i, reserved_config(), {.enable = ENABLE_TERM, .feedback = feedback}));
    }
    return mode;
}

device_mode registered_mode(const gal_v8_layout& layout)
{
    device_mode mode = named_mode("registered", {{layout.syn, 0}, {layout.ac0, 1}}, layout.registered);
    // The feedback is fixed here rather than looked up, so a layout's registered array inputs must
    // include all eight cell pins, as the GAL20V8's do.
    for (int i = 0; i < 8; ++i)
        mode.cells.push_back(olmc(layout, i,
                                  {.kind = CELL_REGISTERED, .enable = ENABLE_OE_PIN, .feedback = FEEDBACK_REGISTER},
                                  {.enable = ENABLE_TERM, .feedback = FEEDBACK_PIN}));
    return mode;
}

device gal_v8_part(const gal_v8_layout& layout, const char* name)
{
    // The pin count is the length of the simple pin string, one character per pin. The fuse count
    // takes AC0 to be the last fuse: 2705 + 1 = 2706 for the GAL20V8.
    return {
        .name = name,
        .pin_count = static_cast<int>(std::strlen(layout.simple.pins)),
        .fuse_count = layout.ac0 + 1,
        .rows = 64,
        .columns = layout.columns,
        .row_disable_first = layout.ptd_first,
        .fields = {{.name = "XOR", .first = layout.xor_first, .count = 8},
                   {.name = "signature", .first = layout.signature_first, .count = 64, .kind = FIELD_SIGNATURE},
                   {.name = "AC1", .first = layout.ac1_first, .count = 8},
                   {.name = "PTD", .first = layout.ptd_first, .count = 64},
                   {.name = "SYN", .first = layout.syn, .count = 1},
                   {.name = "AC0", .first = layout.ac0, .count = 1}},
        .modes = {simple_mode(layout), complex_mode(layout), registered_mode(layout)},
        .replacement = layout.replacement,
        .power_up_reset = true,
    };
}

}  // namespace

device_family gal_v8_parts(const gal_v8_layout& layout, const std::vector<const char*>& names)
{
    device_family family;
    for (const char* name : names)
        family.names.push_back(name);
    // The layout and the name list are captured by copy because the part is built after this call
    // returns, when the caller's temporaries are gone. Only the pointers to the names are copied,
    // so their text must outlive the family. The index must be below names.size().
    family.part = [layout, names](size_t i) {
        device part = gal_v8_part(layout, names[i]);
        if (i == 0)
            part.default_for_count = true;
        return part;
    };
    return family;
}

}  // namespace fusekit::devices

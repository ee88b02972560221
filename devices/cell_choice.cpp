// The order of modes and the match of enables that the replacement writer
// and the fitter share.
#include "devices/cell_choice.h"

#include <algorithm>

namespace fusekit::devices {

namespace {

// 0 for a mode of cells always or never driven, 1 more for enable terms, 2
// more for registers.
int mode_rank(const device_mode& mode)
{
    bool registers = false;
    bool enable_terms = false;
    for (const output_cell& cell : mode.cells)
        for (int value : cell_settings(cell)) {
            registers = registers || is_register(cell.configs[value].kind);
            enable_terms = enable_terms || cell.configs[value].enable == ENABLE_TERM;
        }
    return (registers ? 2 : 0) + (enable_terms ? 1 : 0);
}

}  // namespace

std::vector<int> cell_settings(const output_cell& cell)
{
    std::vector<int> settings;
    for (int value = 0; value < static_cast<int>(cell.configs.size()); ++value)
        if (!cell.configs[static_cast<size_t>(value)].reserved)
            settings.push_back(value);
    return settings;
}

std::vector<const device_mode*> modes_simplest_first(const device& dev)
{
    std::vector<const device_mode*> modes;
    for (const device_mode& mode : dev.modes)
        modes.push_back(&mode);
    std::stable_sort(modes.begin(), modes.end(),
                     [](const device_mode* a, const device_mode* b) { return mode_rank(*a) < mode_rank(*b); });
    return modes;
}

bool enable_fits(enable_kind target, int target_oe, enable_kind wanted, int wanted_oe)
{
    if (enable_reads_oe_pin(target))
        return wanted == target && target_oe == wanted_oe;
    return target == wanted ||
           (target == ENABLE_TERM && (wanted == ENABLE_ALWAYS || wanted == ENABLE_TERM_AND_OE_PIN));
}

}  // namespace fusekit::devices

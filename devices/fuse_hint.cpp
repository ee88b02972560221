// The fuse hint: each device's reading of the fuses looked at for cells that
// no design would program.
#include "devices/fuse_hint.h"

#include "devices/device_logic.h"
#include "devices/device_words.h"

namespace fusekit::devices {

namespace {

bool has_row_of(const device_logic& logic, const std::vector<int>& rows, product_kind kind)
{
    for (int row : rows)
        if (logic.rows[static_cast<size_t>(row)].kind == kind)
            return true;
    return false;
}

// The first cell of the reading that no design would program, said as the
// reason the fuses are not this device's; "" when there is none.
std::string misfit(const device_logic& logic)
{
    for (const cell_logic& cell : logic.cells) {
        std::string pin = std::to_string(cell.pin);
        if (cell.kind == CELL_REGISTERED && has_row_of(logic, cell.sum_rows, PRODUCT_TRUE))
            return "the register of pin " + pin + " would take a term that is always true";
        bool never_driven = cell.enable == ENABLE_NEVER ||
                            (cell.enable == ENABLE_TERM &&
                             logic.rows[static_cast<size_t>(cell.enable_row)].kind == PRODUCT_FALSE);
        if (cell.kind == CELL_COMBINATIONAL && never_driven &&
            (has_row_of(logic, cell.sum_rows, PRODUCT_TERM) || has_row_of(logic, cell.sum_rows, PRODUCT_TRUE)))
            return "pin " + pin + " would never be driven, yet its terms are programmed";
    }
    return "";
}

}  // namespace

std::string fuse_hint(const std::vector<const device*>& devices, const std::vector<uint8_t>& fuses)
{
    std::vector<std::string> fits;
    // The devices the fuses do not fit, grouped by the reason.
    std::vector<std::string> reasons;
    std::vector<std::vector<std::string>> misfits;
    for (const device* one : devices) {
        device_logic logic;
        // Fuses a device cannot read tell nothing of it.
        if (!read_device_logic(*one, fuses, &logic, nullptr))
            continue;
        std::string reason = misfit(logic);
        if (reason.empty()) {
            fits.push_back("a " + one->name + "'s");
            continue;
        }
        size_t group = 0;
        while (group < reasons.size() && reasons[group] != reason)
            ++group;
        if (group == reasons.size()) {
            reasons.push_back(reason);
            misfits.emplace_back();
        }
        misfits[group].push_back(one->name);
    }
    if (fits.empty() || reasons.empty())
        return "";
    std::string hint = "the fuses look like " + word_list(fits, "or") + ":";
    for (size_t group = 0; group < reasons.size(); ++group)
        hint += std::string(group ? ";" : "") + " as a " + word_list(misfits[group], "or") + ", " + reasons[group];
    return hint;
}

std::string fuse_hint(const device& taken, const std::vector<const device*>& others,
                      const std::vector<uint8_t>& fuses)
{
    std::vector<const device*> devices = {&taken};
    devices.insert(devices.end(), others.begin(), others.end());
    return fuse_hint(devices, fuses);
}

}  // namespace fusekit::devices

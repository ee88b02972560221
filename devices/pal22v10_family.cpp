// The 22V10s: the PAL22V10, PALCE22V10, GAL22V10 and ATF22V10, which share
// one array of 132 rows of 44 columns and differ in what follows it.
//
// Row 0 is the asynchronous reset and row 131 the synchronous preset of every
// register. Between them ten cells drive pins 23 down to 14, each with an
// enable term and then 8, 10, 12, 14, 16, 16, 14, 12, 10 and 8 rows for its
// sum. After the array each cell has two fuses, S0 then S1, cell by cell from
// pin 23: S1 0 makes the cell a register clocked by pin 1, read back from its
// /Q, S1 1 a combinational output read back from its pin; S0 0 makes the
// output active low, S0 1 active high. Pin 1 is the clock and also an input
// of the array, which reads the eleven input pins and the ten I/O pins,
// interleaved. Every register is reset (Q 0) at power-up.
//
// The PAL22V10 and PALCE22V10 end there, at 5828 fuses; the GAL22V10 adds a
// UES (signature) of 64 fuses, and the ATF22V10 both the UES and a
// power-down fuse after it, for the power-down that pin 4 can control. The
// logic reads pin 4 as the array input it is on every 22V10, whatever that
// fuse says, so no literal of a file is ever lost. Each part reads the
// others' files, ignoring the trailing fuses it does not have.
//
// The GAL22V10 takes the place of each of them with -g: a PAL22V10's or
// PALCE22V10's file gets the GAL's UES of 0, a GAL22V10's keeps its UES, and
// an ATF22V10's keeps its UES and loses the power-down fuse, which the logic
// does not read and a GAL22V10 has not.
#include "devices/device_build.h"

namespace fusekit::devices {

namespace {

constexpr int ARRAY_ROWS = 132;
constexpr int COLUMNS = 44;
constexpr int CELL_FUSES_FIRST = ARRAY_ROWS * COLUMNS;  // 5808
constexpr int SIGNATURE_FIRST = CELL_FUSES_FIRST + 20;  // 5828
constexpr int POWER_DOWN = SIGNATURE_FIRST + 64;        // 5892

// Where the parts differ: whether they have the UES and the power-down fuse
// (a part with the power-down fuse has the UES before it).
struct pal22v10_part {
    const char* name = "";
    bool signature = false;
    bool power_down = false;
    bool default_for_count = false;
};

// The ten cells, from pin 23 down: an enable term, then the sum's rows.
std::vector<output_cell> pal22v10_cells()
{
    return v10_cells({23, 22, 21, 20, 19, 18, 17, 16, 15, 14}, {8, 10, 12, 14, 16, 16, 14, 12, 10, 8},
                     CELL_FUSES_FIRST);
}

device pal22v10(const pal22v10_part& which)
{
    device part = {
        .name = which.name,
        .pin_count = 24,
        .rows = ARRAY_ROWS,
        .columns = COLUMNS,
        .reset_row = 0,
        .preset_row = ARRAY_ROWS - 1,
        .fields = {{.name = "S0/S1", .first = CELL_FUSES_FIRST, .count = 20}},
        .modes = {{
            .pins = pin_roles("CIIIIIIIIIIPIBBBBBBBBBBP"),
            .array_inputs = {1, 23, 2, 22, 3, 21, 4, 20, 5, 19, 6, 18, 7, 17, 8, 16, 9, 15, 10, 14, 11, 13},
            .cells = pal22v10_cells(),
        }},
        .default_for_count = which.default_for_count,
        .replacement = "GAL22V10",
        .power_up_reset = true,
    };
    fuse_field signature = {.name = "signature", .first = SIGNATURE_FIRST, .count = 64, .kind = FIELD_SIGNATURE};
    fuse_field power_down = {.name = "power-down", .first = POWER_DOWN, .count = 1, .kind = FIELD_UNREAD};
    (which.signature ? part.fields : part.foreign_fields).push_back(signature);
    (which.power_down ? part.fields : part.foreign_fields).push_back(power_down);
    const fuse_field& last = part.fields.back();
    part.fuse_count = last.first + last.count;
    for (int count : {SIGNATURE_FIRST, POWER_DOWN, POWER_DOWN + 1})
        if (count != part.fuse_count)
            part.other_fuse_counts.push_back(count);
    return part;
}

}  // namespace

// Each fuse count has its own default: 5828 the PAL22V10, 5892 the GAL22V10,
// 5893 the ATF22V10.
const device_family& pal22v10_family()
{
    static const device_family family = listed_family([] {
        std::vector<device> list;
        for (const pal22v10_part& which : std::vector<pal22v10_part>{
                 {.name = "PAL22V10", .default_for_count = true},
                 {.name = "PALCE22V10"},
                 {.name = "GAL22V10", .signature = true, .default_for_count = true},
                 {.name = "ATF22V10", .signature = true, .power_down = true, .default_for_count = true},
             })
            list.push_back(pal22v10(which));
        return list;
    }());
    return family;
}

}  // namespace fusekit::devices

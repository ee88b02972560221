// The GAL16V8 layout, both ways.
#include "jedconv/gal16v8.h"

#include <string>

#include "jedconv/fuse_map_form.h"

// Turns a PAL16L8 fuse list into a GAL16V8 one and back, and lists the L lines for both devices'
// files. The array keeps its fuse numbers in both directions, so only the 146 fuses after it need
// work. The way back first refuses settings that a PAL16L8 cannot have, and only then copies the
// array.
std::vector<uint8_t> gal16v8_from_pal16l8(const std::vector<uint8_t>& pal_fuses)
{
    std::vector<uint8_t> gal(pal_fuses.begin(), pal_fuses.begin() + PAL16L8_FUSES);
    gal.resize(GAL16V8_FUSES, 0);  // XOR and signature 0
    for (int output = 0; output < OUTPUTS; ++output)
        gal[GAL_AC1 + output] = 1;
    for (size_t row = 0; row < ARRAY_ROWS; ++row)
        gal[GAL_PTD + row] = 1;
    gal[GAL_SYN] = 1;
    gal[GAL_AC0] = 1;
    return gal;
}

static int refuse(conv_error* error, const std::string& what)
{
    error->line = 0;
    error->what = what;
    return 1;
}

// Needs all 2194 fuses, since it indexes them without checking the size. A refusal leaves
// *pal_fuses as it was.
int pal16l8_from_gal16v8(const std::vector<uint8_t>& gal_fuses, std::vector<uint8_t>* pal_fuses,
                         conv_error* error)
{
    int syn = gal_fuses[GAL_SYN];
    int ac0 = gal_fuses[GAL_AC0];
    if (syn == 0 && ac0 == 1)
        return refuse(error, "GAL16V8 is in registered mode (SYN 0, AC0 1), not complex mode");
    if (syn == 1 && ac0 == 0)
        return refuse(error, "GAL16V8 is in simple mode (SYN 1, AC0 0), not complex mode");
    if (syn == 0 && ac0 == 0)
        return refuse(error, "GAL16V8 has SYN 0 and AC0 0, not complex mode");
    // Stops at the first bad output, from pin 19 down, and looks at AC1 before XOR.
    for (int output = 0; output < OUTPUTS; ++output) {
        std::string pin = std::to_string(output_pin(output));
        if (gal_fuses[GAL_AC1 + output] == 0)
            return refuse(error, "output on pin " + pin + " has AC1 0, not the tri-state output of complex mode");
        if (gal_fuses[GAL_XOR + output] == 1)
            return refuse(error, "output on pin " + pin + " is active high");
    }
    pal_fuses->assign(gal_fuses.begin(), gal_fuses.begin() + PAL16L8_FUSES);
    // A disabled row must not keep its array fuses, which could make a live term in the PAL. With
    // PTD bit 9 at 0, fuses 288 to 319 become 0: the row then reads every input both true and
    // complemented, and never holds.
    for (size_t row = 0; row < ARRAY_ROWS; ++row)
        if (gal_fuses[GAL_PTD + row] == 0)
            for (size_t column = 0; column < ROW_FUSES; ++column)
                (*pal_fuses)[row * ROW_FUSES + column] = 0;
    return 0;
}

std::vector<jedec_line> pal16l8_lines()
{
    std::vector<jedec_line> lines;
    for (size_t row = 0; row < ARRAY_ROWS; ++row)
        lines.push_back({row * ROW_FUSES, ROW_FUSES});
    return lines;
}

std::vector<jedec_line> gal16v8_lines()
{
    std::vector<jedec_line> lines = pal16l8_lines();
    // These fields follow the array without a gap: 2048 + 8 = 2056, + 64 = 2120, + 8 = 2128, + 64
    // = 2192.
    lines.push_back({GAL_XOR, 8});
    lines.push_back({GAL_SIGNATURE, 64});
    lines.push_back({GAL_AC1, 8});
    lines.push_back({GAL_PTD, 64});
    lines.push_back({GAL_SYN, 1});
    lines.push_back({GAL_AC0, 1});
    return lines;
}

// Reading fusedec's equations of a device back, and building a device's
// fuses from them, so that tests state a design in the notation fusedec
// prints rather than as fuse numbers. Each line is
//   [~]PIN[ PART] OP RIGHT
// with PART none, "cs", "xor", "ar" or "sp", OP "=" or ":=", and RIGHT
// "true", "false" or literals, each a pin or "~" and a pin; a pin is its
// number or a name given in names. Empty lines and #include lines are
// passed over. Throws std::invalid_argument on a line it cannot read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devices/device.h"
#include "devices/device_logic.h"

struct term_line {
    int pin = 0;
    bool active_low = false;  // "~" before the pin
    std::string part;         // "", "cs", "xor", "ar" or "sp"
    bool clocked = false;     // ":=" rather than "="
    product_kind kind = PRODUCT_FALSE;
    std::vector<std::pair<int, bool>> literals;  // pin and complemented, as written
};

std::vector<term_line> read_term_lines(const std::string& text, const std::map<std::string, int>& names = {});

// The fuses (JEDEC values, 0 intact) of dev that make the equations: the
// settings are made first (a GAL's mode fuses), then each cell's
// configuration and polarity fuses are chosen to fit its lines (":=" a
// register, no cs line an output always driven, "cs = false" one never
// driven where the cell can be made so, "cs = ~PIN" of the output enable pin
// an output it enables), and the lines' terms fill the cell's rows in order:
// the cs term its enable row, the sum lines its sum rows, "xor" lines the
// second sum, "ar" and "sp" the shared reset and preset rows. Rows not given
// are never true; every row-disable fuse leaves its row in. Lines of a pin
// driven as the complement of another are passed over.
std::vector<uint8_t> build_device_fuses(const device& dev, const std::string& equations,
                                        const std::vector<fuse_setting>& settings = {},
                                        const std::map<std::string, int>& names = {});

// A JEDEC file of dev's fuses, with both checksums, one L line a row of the
// array and one a field after it.
std::string device_jedec_text(const device& dev, const std::vector<uint8_t>& fuses);

// The fuse map of the fuses: one byte a fuse, 1 intact and 0 blown.
std::string device_map_bytes(const std::vector<uint8_t>& fuses);

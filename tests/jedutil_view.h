// Reading what MAME's jedutil (Debian package mame-tools) shows of a JEDEC
// file, so tests can check the kit's devices and files against a peer that
// they only run: the equations of jedutil -view, per output pin, as sets of
// products of canonical variables ("pin 2", "/register 17"), which compare
// with the model's logic and with a design's equations whatever the order
// in which each writes them. And the random designs, as JEDEC files, that
// the peer tests give it.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "devices/device_logic.h"
#include "tests/design_text.h"
#include "tests/jedutil_peer.h"

// Whether jedutil -viewlist names the device; run in dir.
bool jedutil_knows(const std::string& jedutil, const std::string& device, const std::string& dir);

// What a viewer shows of one output pin. Literals are "pin 2", "/register
// 17" (variable_text of the canonical variable, "/" for the complement).
using product_text = std::set<std::string>;
struct shown_output {
    bool registered = false;
    bool active_high = false;
    std::string enable;  // "vcc", "OE", or the literals of the enable term
    std::set<product_text> products;
    std::set<product_text> xor_products;  // the second sum of an XOR register
};
struct shown_equations {
    std::map<int, shown_output> outputs;  // by pin
    std::set<product_text> preset, reset;  // the shared rows, when not constant
};

// "pin 2 & /register 17": the literals of a product, in their set's order.
std::string literals_text(const product_text& literals);

// One line per pin, then the shared rows, for comparison and for the
// failure message.
std::string shown_text(const shown_equations& equations);

// Where jedutil signs a column's literal otherwise than the model reads the
// column. A column reads one signal whatever the row it meets; jedutil signs
// some by the row.
// - It names a column that reads a register after the register's pin,
//   whatever the column reads: a 22V10 register's column reads its /Q, which
//   an active-high pin shows inverted, so there "rf23" is the complement of
//   the register's level in every row (registers_inverted).
// - An 18CV8's register read back from its Q (which an active-low pin shows
//   inverted) it signs right, "/rf19", in the rows of the cells not read
//   back from their sums, but as "rf19" in the shared preset and reset rows
//   and in the rows of the cells read back from their sums (sum_fed)
//   (registers_signed_by_row).
// - An 18CV8's cell read back from its sum, "of19", it shows inverted in the
//   rows of the cells read back from their sums where the cell is active low
//   (sums_signed_by_row), and as it is everywhere else.
struct jedutil_signs {
    std::set<int> registers_inverted;
    std::set<int> registers_signed_by_row;
    std::set<int> sums_signed_by_row;
    std::set<int> sum_fed;
};
jedutil_signs jedutil_signs_of(const fusekit::devices::device_logic& logic);

// The equations of jedutil -view: "/o19 = a & b +" with further products on
// indented lines, "rf14 := ..." for a register (an XOR register's two sums
// joined by ":+:"), "o19.oe = vcc", "rf14.oe = OE" or a product, and the
// shared rows under "Synchronous Preset:" and "Asynchronous Reset:" (or
// "Clear:"); literals read through signs. "rfo19" is pin 19 (a registered
// output read back from its pin), "of19" the sum of pin 19's cell. A pin
// whose enable term is never true is left out. Lines it cannot read go to
// *unread.
shown_equations jedutil_equations(const std::string& view, const jedutil_signs& signs, std::string* unread);

// What a viewer must show of a design in the kit's notation (what fusedec
// prints), knowing nothing of the device but its output enable pin oe_pin: a
// literal names a pin's level, or the register of a pin whose lines are ":="
// ones. Like jedutil, it leaves out pins never driven ("cs = false") and
// terms without a literal; "cs = ~OE" is jedutil's "OE", no cs line "vcc";
// and with no term in its first sum, an XOR register's second sum is shown as
// its only one.
shown_equations design_shown(const fusekit::fitter::design& plan, int oe_pin);

// A JEDEC file of the fuses: jedutil reads the fuse count and the L lines
// and needs neither checksum, so the transmission checksum is left 0000.
std::string jedec_text(const std::vector<uint8_t>& fuses);

// A random design for a mode of dev: rows of a few literals, with now and
// then a row never true (every fuse intact) or always true (every fuse
// blown); every fuse outside the array random, but the mode's selects, no
// reserved cell setting, and nine rows in ten enabled. No row holds an input
// in both forms among other literals: jedutil shows such a row without that
// input, as a product that can be true, so its view of it is not logic to
// compare (the model reads the row as never true). A pin_left_out other than
// 0 is in no row.
std::vector<uint8_t> random_design(const fusekit::devices::device& dev, const fusekit::devices::device_mode& mode,
                                   bool rows_enabled, int pin_left_out, std::mt19937& rng);

// Where jedutil reads a device otherwise than its documentation, the designs
// keep clear of it. jedutil passes over the PTD fuses of a PALCE16V8's sum
// rows (not of its enable rows), which the part has as the GAL16V8 has them,
// so the PALCE16V8's designs keep every row enabled.
extern const std::set<std::string> ROWS_KEPT_ENABLED;
// jedutil reads every ATF22V10 file of 5893 fuses, whatever its power-down
// fuse says, as using pin 4 for the power-down and not in the array: it
// leaves pin 4 out of the inputs and drops its literals from the rows. The
// kit keeps pin 4 in the array, as it is in the other 22V10s, so the
// ATF22V10's designs leave pin 4 out of every row.
extern const std::map<std::string, int> PIN_LEFT_OUT;

// jedutil shows a PAL20C1's rows 0-7 alone on pin 18 and rows 8-15 alone on
// pin 19; the part has one sum of all sixteen rows on both pins, as the
// PAL16C1 has (which jedutil shows so). Its designs repeat rows 0-7 in rows
// 8-15, so the two readings show the same products: first the rows copied,
// then how many.
extern const std::map<std::string, std::pair<int, int>> ROWS_REPEATED;

// jedutil's view of a PAL20RA10 reads only the first row of the array (its
// first 40 fuses) and shows that product as every cell's sum and enable,
// always as an active-low register, whatever the other rows and the
// polarity fuses say. For such a device the peer can check the columns
// alone: the model's reading of row 0 against what every pin shows.
extern const std::set<std::string> VIEW_READS_FIRST_ROW_ONLY;

// random_design for a mode of dev, kept clear of where jedutil reads dev
// otherwise than its documentation.
std::vector<uint8_t> peer_design(const fusekit::devices::device& dev, const fusekit::devices::device_mode& mode,
                                 std::mt19937& rng);

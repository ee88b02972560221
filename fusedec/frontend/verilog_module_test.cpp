// The Verilog module of small designs, whole: which pins get which ports,
// the names made legal and kept apart, the sums, the registers with the
// shared reset and preset and the clock seen low, and the inout form.
#include "fusedec/frontend/verilog_module.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "devices/device_test_names.h"
#include "devices/test_fuses.h"
#include "devices/test_small_devices.h"

using fusekit::devices::cell_logic;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::logic_of;
using fusekit::devices::mode_fuses;
using fusekit::devices::named_device;
using fusekit::devices::own_terms_device;
using fusekit::devices::put_cell;
using fusekit::devices::put_row;
using fusekit::devices::set_cell;
using fusekit::devices::tiny_macrocell_device;

namespace {

// Gives each test the whole module text to compare at once. The module name, file and version are
// fixed, so the expected texts share the wording of their first line; the callers vary only the
// logic, the names and the form of the ports.
std::string module_text(const device_logic& logic, const std::vector<std::string>& names, bool inout = false)
{
    verilog_request request;
    request.module_name = "chip";
    request.input_name = "chip.jed";
    request.version = "9.9.9";
    // The list is indexed by pin number and may be empty: with {} the expected texts call the pins
    // pin1, pin2 and so on.
    request.pin_names = names;
    request.inout = inout;
    verilog_module module;
    // A refusal is recorded as a failure but does not stop the test, so the caller's comparison
    // still runs and shows whatever text there is.
    EXPECT_EQ("", write_verilog_module(logic, request, &module));
    return module.text;
}

// A GAL16V8 in complex mode: pin 19 enabled by pin 2 reads pin 18 back;
// pin 18, always driven, active high; pin 17 never driven, read by pin 16
// (so an input); pin 15 enabled, its sum never true; pins 12 to 14 never
// driven and not read (no port).
device_logic complex_design()
{
    const device& dev = named_device("GAL16V8");
    std::vector<uint8_t> fuses = mode_fuses(dev, "complex");
    // This has to be set apart from the rows: in the expected text pin 18 is the one active-high
    // cell, its sum assigned without the ~ that pins 16 and 19 have.
    set_cell(dev, &fuses, 18, 1, 1);
    // The first string is the enable term, the list holds the terms of the sum. Reading ~18 here
    // is what gives pin 18 a read-back port, or makes it an inout in the other form.
    put_cell(dev, &fuses, 19, "2", {"3 ~18"});
    // Two terms, so that the inout form needs a wire for the sum. The enable is always true, so
    // the pin gets no NAME_oe port.
    put_cell(dev, &fuses, 18, "true", {"~4", "5 6"});
    // The sum on pin 5 leaves no trace, since the cell is never driven and no block is written for
    // it. Pin 5 is still an input because pin 18 reads it.
    put_cell(dev, &fuses, 17, "false", {"5"});
    // The term is given as 17 then 6 but comes out as pin6 & pin17, so the order in these strings
    // does not carry over to the Verilog.
    put_cell(dev, &fuses, 16, "1", {"17 6", "~7"});
    // An empty list makes the sum constantly 0, and active low turns that into the level 1'b1. The
    // enable has two factors, which the inout form must put in parentheses before the ?.
    put_cell(dev, &fuses, 15, "8 ~9", {});
    return logic_of(dev, fuses);
}

// Names chosen to collide with the module, with a keyword and with each other, so that each way of
// renaming a pin is taken at least once.
std::vector<std::string> complex_names()
{
    // Pins count from 1 to 20, so the list has 21 entries and entry 0 is not a pin.
    std::vector<std::string> names(21);
    names[2] = "A";
    names[18] = "chip";  // the module's name
    names[19] = "reg";   // a keyword
    // A plain rename would add an underscore and give reg_, but pin 16 holds that name legally and
    // keeps it, so this pin goes on to reg__2.
    names[16] = "reg_";  // what reg becomes
    return names;
}

// Checks the default form, where enables and read-backs are ports of their own, together with the
// renaming.
TEST(verilog_module, PortsForWhatIsDrivenAndWhatIsRead)
{
    // Ports run upwards by pin number while the blocks run down from pin 19 to 15. Derived names
    // follow the renamed pin: pin 18 becomes chip_2, so its read-back is chip_2_in, and pin 19
    // reads that port and not the output. Pin 17 has a port but no block. Both renames are
    // reported at the top, so a reader can trace a port back to the header's name.
    EXPECT_EQ("// The GAL16V8 in complex mode of chip.jed, written by fusedec (fusekit 9.9.9).\n"
              "// Renamed, pin 18: chip is chip_2 (chip is taken).\n"
              "// Renamed, pin 19: reg is reg__2 (reg is a Verilog keyword; reg_ is taken).\n"
              "module chip (\n"
              "    input  wire pin1,       // pin 1\n"
              "    input  wire A,          // pin 2\n"
              "    input  wire pin3,       // pin 3\n"
              "    input  wire pin4,       // pin 4\n"
              "    input  wire pin5,       // pin 5\n"
              "    input  wire pin6,       // pin 6\n"
              "    input  wire pin7,       // pin 7\n"
              "    input  wire pin8,       // pin 8\n"
              "    input  wire pin9,       // pin 9\n"
              "    output wire pin15,      // pin 15\n"
              "    output wire pin15_oe,   // pin 15: 1 while driven\n"
              "    output wire reg_,       // pin 16\n"
              "    output wire reg__oe,    // pin 16: 1 while driven\n"
              "    input  wire pin17,      // pin 17\n"
              "    output wire chip_2,     // pin 18\n"
              "    input  wire chip_2_in,  // pin 18: the level on the pin\n"
              "    output wire reg__2,     // pin 19\n"
              "    output wire reg__2_oe   // pin 19: 1 while driven\n"
              ");\n"
              "    // pin 19: combinational, active low, driven while its enable term holds\n"
              "    assign reg__2 = ~(pin3 & ~chip_2_in);\n"
              "    assign reg__2_oe = A;\n"
              "\n"
              "    // pin 18: combinational, active high, always driven\n"
              "    assign chip_2 = ~pin4\n"
              "        | pin5 & pin6;\n"
              "\n"
              "    // pin 16: combinational, active low, driven while its enable term holds\n"
              "    assign reg_ = ~(pin6 & pin17\n"
              "        | ~pin7);\n"
              "    assign reg__oe = pin1;\n"
              "\n"
              "    // pin 15: combinational, active low, driven while its enable term holds\n"
              "    assign pin15 = 1'b1;\n"
              "    assign pin15_oe = pin8 & ~pin9;\n"
              "\n"
              "endmodule\n",
              module_text(complex_design(), complex_names()));
}

// A 22V10 whose clock pin 1 is read by the array: pin 23 a register reading
// the register of pin 21, which is never driven and so has no port; pin 22
// combinational, reading pin 1's level; the reset reads pin 1's level, the
// preset pin 1 low. The other cells are never driven and read by nothing.
device_logic registered_design()
{
    const device& dev = named_device("PAL22V10");
    std::vector<uint8_t> fuses = mode_fuses(dev, "");
    set_cell(dev, &fuses, 22, 1, 1);
    // Makes pin 21 an active-high register, against the active-low register of pin 23, so that the
    // start, reset and preset values of both polarities are checked.
    set_cell(dev, &fuses, 21, 0, 1);
    // With the clock low, "1 2" can never hold and drops out, "~1 3" shrinks to pin3, and r21
    // reads the other register directly. What remains is ~(pin3 | pin21).
    put_cell(dev, &fuses, 23, "true", {"1 2", "~1 3", "r21"});
    // The same clock pin in a combinational sum keeps its level, so the term stays CLK & ~pin2. It
    // is also what makes pin 2 a port, as pin 23's use of pin 2 vanishes.
    put_cell(dev, &fuses, 22, "~4", {"1 ~2"});
    // The pin is never driven, yet its block must be written because pin 23 reads the register;
    // that block in turn makes pin 5 an input.
    put_cell(dev, &fuses, 21, "false", {"5"});
    // The reset is asynchronous and reads the clock's level, so pin 1 stays in it: ar = CLK &
    // pin6.
    put_row(dev, &fuses, dev.reset_row, "1 6");
    // The preset acts at the edge and sees the clock low, so ~1 is true and only pin7 is left in
    // sp.
    put_row(dev, &fuses, dev.preset_row, "~1 7");
    return logic_of(dev, fuses);
}

TEST(verilog_module, RegistersWithResetPresetAndTheClockSeenLow)
{
    // One entry more than the 24 pins, since entry 0 is not a pin.
    std::vector<std::string> names(25);
    names[1] = "CLK";
    // The registers hold the level shown on the pin, not Q, so pin 23, active low, starts and
    // resets at 1'b1 and is preset to 1'b0, while pin 21 does the reverse. Only ar stands beside
    // the clock in the sensitivity list: sp is tested inside the block and therefore waits for a
    // clock edge. Pin 21 is a plain reg inside the module, as nothing drives its pin.
    EXPECT_EQ("// The PAL22V10 of chip.jed, written by fusedec (fusekit 9.9.9).\n"
              "// The PAL22V10 resets its registers at power-up: each starts at Q 0.\n"
              "// CLK (pin 1) is also an input of the array: the registers' sums and the preset see it\n"
              "// low, as it was before the rising edge; the other sums and the reset see its level.\n"
              "module chip (\n"
              "    input  wire CLK,       // pin 1\n"
              "    input  wire pin2,      // pin 2\n"
              "    input  wire pin3,      // pin 3\n"
              "    input  wire pin4,      // pin 4\n"
              "    input  wire pin5,      // pin 5\n"
              "    input  wire pin6,      // pin 6\n"
              "    input  wire pin7,      // pin 7\n"
              "    output wire pin22,     // pin 22\n"
              "    output wire pin22_oe,  // pin 22: 1 while driven\n"
              "    output reg  pin23      // pin 23\n"
              ");\n"
              "    reg pin21;  // pin 21's register\n"
              "\n"
              "    // The asynchronous reset and the synchronous preset of every register.\n"
              "    wire ar = CLK & pin6;\n"
              "    wire sp = pin7;\n"
              "\n"
              "    // Every register starts at Q 0: an active-low pin shows 1.\n"
              "    initial begin\n"
              "        pin21 = 1'b0;\n"
              "        pin23 = 1'b1;\n"
              "    end\n"
              "\n"
              "    // pin 23: a register, active low, always driven\n"
              "    always @(posedge CLK or posedge ar)\n"
              "        if (ar)\n"
              "            pin23 <= 1'b1;\n"
              "        else if (sp)\n"
              "            pin23 <= 1'b0;\n"
              "        else\n"
              "            pin23 <= ~(pin3\n"
              "                | pin21);\n"
              "\n"
              "    // pin 22: combinational, active high, driven while its enable term holds\n"
              "    assign pin22 = CLK & ~pin2;\n"
              "    assign pin22_oe = ~pin4;\n"
              "\n"
              "    // pin 21: a register, active high, never driven\n"
              "    always @(posedge CLK or posedge ar)\n"
              "        if (ar)\n"
              "            pin21 <= 1'b0;\n"
              "        else if (sp)\n"
              "            pin21 <= 1'b1;\n"
              "        else\n"
              "            pin21 <= pin5;\n"
              "\n"
              "endmodule\n",
              module_text(registered_design(), names));
}

// The inout form of the complex design: a pin not always driven, or read
// back, is one inout port, and the array reads the pin; the sum of more
// than one term of such a pin is a wire of its own.
TEST(verilog_module, InoutPortsInPlaceOfEnablesAndReadBacks)
{
    // Pin 18 is always driven but becomes an inout because pin 19 reads it; pins 15 and 16 become
    // inouts because their enables can be off. Pin 19 has a single term and pin 15 none, so they
    // need no sum wire. With no header names there is nothing to rename, and the notes on renaming
    // are gone.
    EXPECT_EQ("// The GAL16V8 in complex mode of chip.jed, written by fusedec (fusekit 9.9.9).\n"
              "module chip (\n"
              "    input  wire pin1,   // pin 1\n"
              "    input  wire pin2,   // pin 2\n"
              "    input  wire pin3,   // pin 3\n"
              "    input  wire pin4,   // pin 4\n"
              "    input  wire pin5,   // pin 5\n"
              "    input  wire pin6,   // pin 6\n"
              "    input  wire pin7,   // pin 7\n"
              "    input  wire pin8,   // pin 8\n"
              "    input  wire pin9,   // pin 9\n"
              "    inout  wire pin15,  // pin 15\n"
              "    inout  wire pin16,  // pin 16\n"
              "    input  wire pin17,  // pin 17\n"
              "    inout  wire pin18,  // pin 18\n"
              "    inout  wire pin19   // pin 19\n"
              ");\n"
              "    wire pin16_sum;  // pin 16's sum, before its polarity\n"
              "    wire pin18_sum;  // pin 18's sum, before its polarity\n"
              "\n"
              "    // pin 19: combinational, active low, driven while its enable term holds\n"
              "    assign pin19 = pin2 ? ~(pin3 & ~pin18) : 1'bz;\n"
              "\n"
              "    // pin 18: combinational, active high, always driven\n"
              "    assign pin18_sum = ~pin4\n"
              "        | pin5 & pin6;\n"
              "    assign pin18 = pin18_sum;\n"
              "\n"
              "    // pin 16: combinational, active low, driven while its enable term holds\n"
              "    assign pin16_sum = pin6 & pin17\n"
              "        | ~pin7;\n"
              "    assign pin16 = pin1 ? ~pin16_sum : 1'bz;\n"
              "\n"
              "    // pin 15: combinational, active low, driven while its enable term holds\n"
              "    assign pin15 = (pin8 & ~pin9) ? 1'b1 : 1'bz;\n"
              "\n"
              "endmodule\n",
              module_text(complex_design(), {}, true));
}

// A PAL20X4 in the inout form: an XOR register enabled by pin 13, whose
// register is NAME_q beside its inout port.
TEST(verilog_module, XorRegisterBesideAnInout)
{
    const device& dev = named_device("PAL20X4");
    std::vector<uint8_t> fuses = mode_fuses(dev, "");
    // This first decoding serves only to learn which rows belong to which cell. The rows are then
    // written into the fuses, and the expectation decodes them again, because this copy does not
    // follow later changes.
    device_logic logic = logic_of(dev, fuses);
    for (const cell_logic& cell : logic.cells) {
        // The other three cells keep their rows as they were; their sums are never true, so their
        // active-low registers load the constant 1'b1.
        if (cell.pin != 18)
            continue;
        // Rows 0 and 1 of the sum are ORed, giving pin2 | pin3 & ~pin4, before the XOR is applied.
        put_row(dev, &fuses, cell.sum_rows[0], "2");
        put_row(dev, &fuses, cell.sum_rows[1], "3 ~4");
        // r18 is the cell's own register. It comes out as pin18_q and not as the port pin18, so
        // the feedback still works while pin 13 is high and the pin is at 1'bz.
        put_row(dev, &fuses, cell.xor_rows[0], "r18");
    }
    // An inout port must be a net in Verilog and cannot be assigned in an always block, so each
    // register is a separate reg, joined to its pin by the conditional assign. The extra
    // parentheses around the OR matter: ^ binds tighter than |, and without them only the last
    // term would be XORed.
    EXPECT_EQ("// The PAL20X4 of chip.jed, written by fusedec (fusekit 9.9.9).\n"
              "// The PAL20X4's data sheet gives its registers no power-up state: each starts at Q 0\n"
              "// here, as after a reset.\n"
              "module chip (\n"
              "    input  wire pin1,   // pin 1\n"
              "    input  wire pin2,   // pin 2\n"
              "    input  wire pin3,   // pin 3\n"
              "    input  wire pin4,   // pin 4\n"
              "    input  wire pin13,  // pin 13\n"
              "    inout  wire pin17,  // pin 17\n"
              "    inout  wire pin18,  // pin 18\n"
              "    inout  wire pin19,  // pin 19\n"
              "    inout  wire pin20   // pin 20\n"
              ");\n"
              "    reg pin17_q;  // pin 17's register\n"
              "    reg pin18_q;  // pin 18's register\n"
              "    reg pin19_q;  // pin 19's register\n"
              "    reg pin20_q;  // pin 20's register\n"
              "\n"
              "    // Every register starts at Q 0: an active-low pin shows 1.\n"
              "    initial begin\n"
              "        pin17_q = 1'b1;\n"
              "        pin18_q = 1'b1;\n"
              "        pin19_q = 1'b1;\n"
              "        pin20_q = 1'b1;\n"
              "    end\n"
              "\n"
              "    // pin 20: a register, active low, driven while pin13 is low\n"
              "    always @(posedge pin1)\n"
              "        pin20_q <= 1'b1;\n"
              "    assign pin20 = ~pin13 ? pin20_q : 1'bz;\n"
              "\n"
              "    // pin 19: a register, active low, driven while pin13 is low\n"
              "    always @(posedge pin1)\n"
              "        pin19_q <= 1'b1;\n"
              "    assign pin19 = ~pin13 ? pin19_q : 1'bz;\n"
              "\n"
              "    // pin 18: a register, active low, driven while pin13 is low\n"
              "    always @(posedge pin1)\n"
              "        pin18_q <= ~((pin2\n"
              "            | pin3 & ~pin4)\n"
              "            ^ pin18_q);\n"
              "    assign pin18 = ~pin13 ? pin18_q : 1'bz;\n"
              "\n"
              "    // pin 17: a register, active low, driven while pin13 is low\n"
              "    always @(posedge pin1)\n"
              "        pin17_q <= 1'b1;\n"
              "    assign pin17 = ~pin13 ? pin17_q : 1'bz;\n"
              "\n"
              "endmodule\n",
              module_text(logic_of(dev, fuses), {}, true));
}

// A register with terms of its own: a clock term, a reset and a preset
// taken at their rising edges, the reset first; the enable gated by the
// output enable pin.
TEST(verilog_module, OwnClockResetAndPresetTerms)
{
    const device& dev = own_terms_device();
    std::vector<uint8_t> fuses = mode_fuses(dev, "");
    // Decoded once to find the rows of the cell. The reference taken below points into this
    // object, so it has to stay alive and unchanged while the rows are written.
    device_logic logic = logic_of(dev, fuses);
    const cell_logic& cell = logic.cells[0];
    // This is only half of the enable: pin 4 must be low as well, so the port reads ~pin1 & ~pin4.
    put_row(dev, &fuses, cell.enable_row, "~1");
    put_row(dev, &fuses, cell.clock_row, "2");
    // The reset needs pin 1 high and the preset needs it low, so the two terms never hold
    // together, and both need the clock term's pin 2 low.
    put_row(dev, &fuses, cell.reset_row, "1 ~2");
    put_row(dev, &fuses, cell.preset_row, "~1 ~2");
    // Reading pin 3 while it is also an output brings in the port pin3_in, so the register's next
    // value depends on the wire outside and not on the reg itself.
    put_row(dev, &fuses, cell.sum_rows[0], "1 3");
    // All three terms are named wires, because the sensitivity list needs their rising edges.
    // Reset is tested before preset, which gives it priority. A clock edge with neither holding
    // reaches the last branch and loads pin1 & pin3_in.
    EXPECT_EQ("// The OWNTERMS of chip.jed, written by fusedec (fusekit 9.9.9).\n"
              "// The OWNTERMS's data sheet gives its registers no power-up state: each starts at Q 0\n"
              "// here, as after a reset.\n"
              "module chip (\n"
              "    input  wire pin1,     // pin 1\n"
              "    input  wire pin2,     // pin 2\n"
              "    output reg  pin3,     // pin 3\n"
              "    output wire pin3_oe,  // pin 3: 1 while driven\n"
              "    input  wire pin3_in,  // pin 3: the level on the pin\n"
              "    input  wire pin4      // pin 4\n"
              ");\n"
              "    wire pin3_ck = pin2;  // pin 3's clock term\n"
              "    wire pin3_ar = pin1 & ~pin2;  // pin 3's reset term\n"
              "    wire pin3_ap = ~pin1 & ~pin2;  // pin 3's preset term\n"
              "\n"
              "    // Every register starts at Q 0: an active-low pin shows 1.\n"
              "    initial begin\n"
              "        pin3 = 1'b0;\n"
              "    end\n"
              "\n"
              "    // pin 3: a register, active high, driven while its enable term holds and pin4 is low\n"
              "    always @(posedge pin3_ck or posedge pin3_ar or posedge pin3_ap)\n"
              "        if (pin3_ar)\n"
              "            pin3 <= 1'b0;\n"
              "        else if (pin3_ap)\n"
              "            pin3 <= 1'b1;\n"
              "        else\n"
              "            pin3 <= pin1 & pin3_in;\n"
              "    assign pin3_oe = ~pin1 & ~pin4;\n"
              "\n"
              "endmodule\n",
              module_text(logic_of(dev, fuses), {}));
}

// A register whose clock term never rises, whose reset never holds and whose
// preset always holds is never started: it stays at Q 0, and none of its
// terms is a wire the module would leave unread.
TEST(VerilogModule, ARegisterNothingStartsHasNoWiresOfItsTerms)
{
    const device& dev = own_terms_device();
    std::vector<uint8_t> fuses = mode_fuses(dev, "");
    device_logic logic = logic_of(dev, fuses);
    const cell_logic& cell = logic.cells[0];
    put_row(dev, &fuses, cell.enable_row, "~1");
    put_row(dev, &fuses, cell.clock_row, "false");
    put_row(dev, &fuses, cell.reset_row, "false");
    // A preset that always holds has no rising edge, and the register takes its preset at an edge,
    // so it has no effect here.
    put_row(dev, &fuses, cell.preset_row, "true");
    // A real sum is given on purpose: it could be loaded only at a clock edge, and the clock term
    // never rises.
    put_row(dev, &fuses, cell.sum_rows[0], "1 3");
    const std::string module = module_text(logic_of(dev, fuses), {});
    // The pattern matches only a declaration in the module's body: port lines have the same indent
    // but begin with input or output before the word wire. The whole text is printed if a check
    // fails.
    EXPECT_EQ(module.find("\n    wire "), std::string::npos) << module;
    // The module must say in words that the register is idle, so that its missing always block
    // does not look like an omission.
    EXPECT_NE(module.find("Nothing clocks, resets or presets the register: it stays at Q 0."), std::string::npos)
        << module;
}

// Sums that read each other: each is an output NAME_sum and the array reads
// NAME_sum_in, so the module holds no loop.
TEST(verilog_module, ALoopOfSumsIsBrokenByPorts)
{
    const device& dev = tiny_macrocell_device();
    std::vector<uint8_t> fuses = mode_fuses(dev, "");
    fuses[30] = 0;  // configs[2]: a register, its sum read back
    fuses[31] = 1;
    // The configuration fuses are already set at this point, so the cell found here is the one
    // that reads its sum back. The rows written next are seen only by the second decoding below.
    device_logic logic = logic_of(dev, fuses);
    const cell_logic& cell = logic.cells[0];
    put_row(dev, &fuses, cell.enable_row, "true");
    // The cell reads the inverse of its own sum, the shortest possible loop. With pin 2 high the
    // sum would be the opposite of itself and could never settle.
    put_row(dev, &fuses, cell.sum_rows[0], "2 ~s3");
    // The loop is cut between pin3_sum, which leaves the module, and pin3_sum_in, which enters it;
    // joining them is left to the design around it. The register loads the same expression, so it
    // too reads the outside level. The note on pin1 is written although no term here uses that
    // pin.
    EXPECT_EQ("// The TINYCELL of chip.jed, written by fusedec (fusekit 9.9.9).\n"
              "// The TINYCELL's data sheet gives its registers no power-up state: each starts at Q 0\n"
              "// here, as after a reset.\n"
              "// pin1 (pin 1) is also an input of the array: the registers' sums and the preset see it\n"
              "// low, as it was before the rising edge; the other sums and the reset see its level.\n"
              "module chip (\n"
              "    input  wire pin1,         // pin 1\n"
              "    input  wire pin2,         // pin 2\n"
              "    output reg  pin3,         // pin 3\n"
              "    output wire pin3_sum,     // pin 3: its sum\n"
              "    input  wire pin3_sum_in   // pin 3: its sum as the array reads it\n"
              ");\n"
              "    // Every register starts at Q 0: an active-low pin shows 1.\n"
              "    initial begin\n"
              "        pin3 = 1'b0;\n"
              "    end\n"
              "\n"
              "    // pin 3: a register, active high, always driven\n"
              "    assign pin3_sum = pin2 & ~pin3_sum_in;\n"
              "    always @(posedge pin1)\n"
              "        pin3 <= pin2 & ~pin3_sum_in;\n"
              "\n"
              "endmodule\n",
              module_text(logic_of(dev, fuses), {}));
}

// A name no Verilog tool need take: the pin's own, or one the module makes
// of it; nothing is written.
TEST(verilog_module, RefusesANameLongerThanVerilogTakes)
{
    // One refused name: the pin that gets it, how long it is, and the message expected.
    struct long_case {
        int pin;
        size_t length;
        const char* error;
    };
    for (const long_case& c : {
             // A name that is too long as it stands, by one character.
             long_case{2, 1025, "the Verilog name of pin 2 would be longer than 1024 characters"},
             long_case{19, 1022, "the Verilog name of pin 19's enable would be longer than 1024 characters"},
             long_case{18, 1022, "the Verilog name of pin 18's level read back would be longer than 1024 characters"},
         }) {
        std::vector<std::string> names(21);
        names[static_cast<size_t>(c.pin)] = std::string(c.length, 'N');
        verilog_request request;
        request.module_name = "chip";
        request.pin_names = names;
        verilog_module module;
        EXPECT_EQ(c.error, write_verilog_module(complex_design(), request, &module));
        // The text must be empty after a refusal, so a caller cannot mistake half a module for a
        // whole one.
        EXPECT_EQ("", module.text);
    }
    std::vector<std::string> fits(21);
    // Exactly at the limit, and accepted. Pin 2 is a plain input from which no longer name is
    // made, so 1024 characters are enough to test the boundary.
    fits[2] = std::string(1024, 'N');
    verilog_request request;
    request.module_name = "chip";
    request.pin_names = fits;
    verilog_module module;
    EXPECT_EQ("", write_verilog_module(complex_design(), request, &module));
}

}  // namespace

// An 18CV8 whose register on pin 18 reads pin 19's sum, which reads the
// clock pin: at the edge it reads the sum with the clock low, a wire of its
// own, while pin 17's output reads the sum as it stands; in the inout form
// pin 16's level, which reads the clock through its sum, likewise.
device_logic clock_chain_design()
{
    const device& dev = named_device("18CV8");
    std::vector<uint8_t> fuses = mode_fuses(dev, "");
    for (int pin : {19, 17})
        set_cell(dev, &fuses, pin, 2, 0);  // combinational, the array reads its sum
    set_cell(dev, &fuses, 16, 6, 0);       // combinational, the array reads its pin
    set_cell(dev, &fuses, 18, 1, 0);       // a register
    // Never driven, so pin 19 gets no port and its sum lives on as an internal wire. The sum is
    // pin 2 while the clock is high and pin 7 while it is low, so the two views of it differ.
    put_cell(dev, &fuses, 19, "false", {"1 2", "~1 7"});
    // The register reads the clock in two ways: indirectly through s19 and pin 16, and directly in
    // "~1 3", which shrinks to pin3.
    put_cell(dev, &fuses, 18, "true", {"s19 16", "~1 3"});
    // A combinational reader of the same sum, which must keep the version that follows the clock's
    // level.
    put_cell(dev, &fuses, 17, "true", {"s19 4"});
    // Its level follows the clock too: pin 6 while the clock is high, ~6 while it is low. Being
    // enabled only by pin 5, the pin can also be driven from outside.
    put_cell(dev, &fuses, 16, "5", {"1 6", "~1 ~6"});
    return logic_of(dev, fuses);
}

TEST(verilog_module, RegistersSeeSumsAndPinsThatReadTheClockAsBeforeTheEdge)
{
    // Take pin 2 high and pin 7 low: pin19_sum goes from 0 to 1 as the clock rises, and the
    // register has to take the 0. The wire pin19_sum_edge does not contain pin1 at all, so it
    // cannot change with the edge. Pin 16 is read through its input port here and needs no such
    // wire.
    EXPECT_EQ("// The 18CV8 of chip.jed, written by fusedec (fusekit 9.9.9).\n"
              "// The 18CV8's data sheet gives its registers no power-up state: each starts at Q 0\n"
              "// here, as after a reset.\n"
              "// pin1 (pin 1) is also an input of the array: the registers' sums and the preset see it\n"
              "// low, as it was before the rising edge; the other sums and the reset see its level.\n"
              "module chip (\n"
              "    input  wire pin1,      // pin 1\n"
              "    input  wire pin2,      // pin 2\n"
              "    input  wire pin3,      // pin 3\n"
              "    input  wire pin4,      // pin 4\n"
              "    input  wire pin5,      // pin 5\n"
              "    input  wire pin6,      // pin 6\n"
              "    input  wire pin7,      // pin 7\n"
              "    output wire pin16,     // pin 16\n"
              "    output wire pin16_oe,  // pin 16: 1 while driven\n"
              "    input  wire pin16_in,  // pin 16: the level on the pin\n"
              "    output wire pin17,     // pin 17\n"
              "    output reg  pin18      // pin 18\n"
              ");\n"
              "    wire pin19_sum;  // pin 19's sum, before its polarity\n"
              "    wire pin19_sum_edge;  // pin 19's sum as the registers see it at the edge\n"
              "\n"
              "    // Every register starts at Q 0: an active-low pin shows 1.\n"
              "    initial begin\n"
              "        pin18 = 1'b0;\n"
              "    end\n"
              "\n"
              "    // pin 19: combinational, active high, never driven\n"
              "    assign pin19_sum = pin1 & pin2\n"
              "        | ~pin1 & pin7;\n"
              "    assign pin19_sum_edge = pin7;\n"
              "\n"
              "    // pin 18: a register, active high, always driven\n"
              "    always @(posedge pin1)\n"
              "        pin18 <= pin16_in & pin19_sum_edge\n"
              "            | pin3;\n"
              "\n"
              "    // pin 17: combinational, active high, always driven\n"
              "    assign pin17 = pin4 & pin19_sum;\n"
              "\n"
              "    // pin 16: combinational, active high, driven while its enable term holds\n"
              "    assign pin16 = pin1 & pin6\n"
              "        | ~pin1 & ~pin6;\n"
              "    assign pin16_oe = pin5;\n"
              "\n"
              "endmodule\n",
              module_text(clock_chain_design(), {}));
    // With no read-back port, the register needs pin16_edge. While pin 5 enables the cell it is
    // the sum with the clock low, otherwise the level on the pin, which then comes from outside.
    // With pins 5 and 6 high, pin16 goes from 0 to 1 at the rising edge while pin16_edge stays at
    // ~pin6, which is 0. Pin 17 is still a plain output, as nothing reads it and it is always
    // driven.
    EXPECT_EQ("// The 18CV8 of chip.jed, written by fusedec (fusekit 9.9.9).\n"
              "// The 18CV8's data sheet gives its registers no power-up state: each starts at Q 0\n"
              "// here, as after a reset.\n"
              "// pin1 (pin 1) is also an input of the array: the registers' sums and the preset see it\n"
              "// low, as it was before the rising edge; the other sums and the reset see its level.\n"
              "module chip (\n"
              "    input  wire pin1,   // pin 1\n"
              "    input  wire pin2,   // pin 2\n"
              "    input  wire pin3,   // pin 3\n"
              "    input  wire pin4,   // pin 4\n"
              "    input  wire pin5,   // pin 5\n"
              "    input  wire pin6,   // pin 6\n"
              "    input  wire pin7,   // pin 7\n"
              "    inout  wire pin16,  // pin 16\n"
              "    output wire pin17,  // pin 17\n"
              "    output reg  pin18   // pin 18\n"
              ");\n"
              "    wire pin16_sum;  // pin 16's sum, before its polarity\n"
              "    wire pin16_sum_edge;  // pin 16's sum as the registers see it at the edge\n"
              "    wire pin16_edge;  // pin 16's level as the registers see it at the edge\n"
              "    wire pin19_sum;  // pin 19's sum, before its polarity\n"
              "    wire pin19_sum_edge;  // pin 19's sum as the registers see it at the edge\n"
              "\n"
              "    // Every register starts at Q 0: an active-low pin shows 1.\n"
              "    initial begin\n"
              "        pin18 = 1'b0;\n"
              "    end\n"
              "\n"
              "    // pin 19: combinational, active high, never driven\n"
              "    assign pin19_sum = pin1 & pin2\n"
              "        | ~pin1 & pin7;\n"
              "    assign pin19_sum_edge = pin7;\n"
              "\n"
              "    // pin 18: a register, active high, always driven\n"
              "    always @(posedge pin1)\n"
              "        pin18 <= pin16_edge & pin19_sum_edge\n"
              "            | pin3;\n"
              "\n"
              "    // pin 17: combinational, active high, always driven\n"
              "    assign pin17 = pin4 & pin19_sum;\n"
              "\n"
              "    // pin 16: combinational, active high, driven while its enable term holds\n"
              "    assign pin16_sum = pin1 & pin6\n"
              "        | ~pin1 & ~pin6;\n"
              "    assign pin16_sum_edge = ~pin6;\n"
              "    assign pin16_edge = pin5 ? pin16_sum_edge : pin16;\n"
              "    assign pin16 = pin5 ? pin16_sum : 1'bz;\n"
              "\n"
              "endmodule\n",
              module_text(clock_chain_design(), {}, true));
}

// A device's decoded logic as a synthesizable Verilog-2001 module, for
// recreating a board in an FPGA: one port per pin in use, named by the
// header, and one block of statements per pin, in the order fusedec prints
// the pins.
//
// Ports: an input pin the logic reads is an `input`; a pin a cell drives is
// an `output` (a pin whose cell is never driven is an input, or has no port
// when nothing reads it). An output not always driven also has an
// `output NAME_oe`, 1 while it is driven, and a pin the array reads back
// while it is an output has an `input NAME_in`, the level on the board's
// wire, which the module reads wherever the array reads the pin: so no
// module holds a combinational loop; so do a sum that the array reads in a
// loop of sums and its NAME_sum_in. With `inout` set, each such pin is one
// `inout` instead, 1'bz while not driven, and the module reads the pin; the
// combinational sum of more than one term of such a pin is a wire of its own.
//
// Registers take their sums at the rising edge of the clock pin; where that
// pin is also an input of the array, the registers' sums and the
// synchronous preset see it low (its level before the edge), the other sums
// and the asynchronous reset its level. What the registers read that reads
// the clock pin, a sum read back (NAME_sum_edge) or in the inout form a
// pin's level (NAME_edge), they read as it stood with the clock low. Every
// register starts at Q 0: the power-up reset of the parts that have one,
// and a stated choice for the parts whose data sheets give no power-up
// state.
#pragma once

#include <string>
#include <vector>

#include "devices/device_logic.h"

enum verilog_port_role {
    PORT_INPUT,      // a pin the logic reads, the clock or the output enable
    PORT_OUTPUT,     // the level a cell drives on its pin
    PORT_ENABLE,     // NAME_oe: 1 while the pin is driven
    PORT_READ_BACK,  // NAME_in: the level on the pin's wire
    PORT_INOUT,      // the pin itself: driven, or 1'bz
    // Where the array reads back a cell's sum (before its polarity) in a
    // loop of sums that read each other: NAME_sum, the sum, and
    // NAME_sum_in, the level the array reads, joined outside.
    PORT_SUM,
    PORT_SUM_READ_BACK,
};

struct verilog_port {
    std::string name;
    int pin;
    verilog_port_role role;
};

struct verilog_request {
    std::string module_name;             // wanted: made a legal name
    std::string input_name;              // the fuse file, named in the first comment
    std::string version;                 // the kit's, named in the first comment
    std::vector<std::string> pin_names;  // by pin number: a header's name, or "" (may be short)
    bool inout = false;                  // inout ports in place of NAME_oe and NAME_in
};

struct verilog_module {
    std::string text;
    std::vector<verilog_port> ports;  // in the order of the port list
};

// Writes the module of the logic into *module. Returns "" on success, else
// why no module can be written: "the Verilog name of pin 5 would be longer
// than 1024 characters".
std::string write_verilog_module(const fusekit::devices::device_logic& logic, const verilog_request& request,
                                 verilog_module* module);

// The module name a file suggests: its name after the last "/", without its
// last extension ("out/glue.v" gives "glue"; ".v" stays ".v").
std::string module_name_of(const std::string& path);

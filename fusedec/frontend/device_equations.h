// The equations of a device, one line per live term, naming the pins: which
// pin each line drives, and whether it is the pin's enable term, a term of a
// combinational output or of the sum a register takes at the clock's edge.
//
// A line is  [~]PIN[ PART] OP RIGHT:
//   ~      the output is active low: the pin shows the complement of the sum
//   PART   none (a term of the sum), "cs" (the enable), "xor" (a term of an
//          XOR register's second sum), "ar" (the asynchronous reset), "sp"
//          (the synchronous preset)
//   OP     "=" the pin follows the term now, ":=" at the clock's edge
//   RIGHT  the literals of the term (a pin, or "~" and a pin), "true" or
//          "false"
// fusedec(1) gives the whole table.
#pragma once

#include "devices/device_logic.h"

// Writes the equations of every cell of the logic, in the order of the
// cells, each cell's lines followed by an empty line.
void write_device_equations(const fusekit::devices::device_logic& logic);

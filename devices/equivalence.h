// Whether the fuses of two devices implement the same logic, and if not,
// where they first differ. The two may be different devices (a PAL16R4 and
// the GAL16V8 written to replace it): both are compared through their logic,
// whose variables are the same on every device (devices/device_logic.h).
//
// Pin by pin, from pin 1 up, the comparison asks of each pin: is it driven
// in the same states; while driven, does it show the same level; and for a
// register in both, does it take the same level at the clock and is it reset
// in the same states to the same level. Each question is asked exactly over
// every state of the variables that the pin's functions read (and no others),
// by the cube algebra of devices/cube_logic.h, so a pin is never sampled and
// the cost follows the rows, not the 2^n states. Before the pins: the pin
// counts and the pin that clocks the registers.
//
// A register's level is the level its pin shows while driven; registers that
// hold the same level are the same state, and both devices are taken to start
// from, and to be in, any state alike.
#pragma once

#include <string>
#include <vector>

#include "devices/device_logic.h"

namespace fusekit::devices {

enum difference_kind {
    NO_DIFFERENCE,
    DIFFERENT_PIN_COUNTS,  // first and second: the pin counts
    DIFFERENT_CLOCKS,      // first and second: the pins that clock the registers
    DIFFERENT_ENABLE,      // first and second: whether the pin is driven
    DIFFERENT_VALUE,       // first and second: the level the driven pin shows
    DIFFERENT_NEXT_STATE,  // first and second: the level the register takes at the clock
    DIFFERENT_RESET,       // first and second: whether the register is reset
    DIFFERENT_RESET_LEVEL, // first and second: the level a reset gives the register
    DIFFERENT_CLOCK,       // first and second: the level of the register's clock (a clock term)
    DIFFERENT_PRESET,      // first and second: whether the register is preset at once
    DIFFERENT_PRESET_LEVEL, // first and second: the level a preset at once gives the register
};

// A variable at one level.
struct variable_level {
    variable var;
    bool level;
};

struct logic_difference {
    difference_kind kind = NO_DIFFERENCE;
    int pin = 0;  // the pin, or the register's pin
    // The first state in which the two differ, over every variable the
    // functions compared read, in ascending order of variables; the states
    // are ordered as binary numbers with the first variable the most
    // significant digit. Empty where no variable is read.
    std::vector<variable_level> state;
    int first = 0;   // what the first device gives there (see difference_kind)
    int second = 0;  // what the second device gives there
};

// The first difference between the logic of two devices, or NO_DIFFERENCE.
logic_difference first_difference(const device_logic& first, const device_logic& second);

// The difference as a sentence, the devices named as given:
//   "pin 17 shows 1 in a.jed and 0 in b.jed when pins 2=1 3=0 and register 14=1"
//   "pin 13 is driven in a.jed and not in b.jed when pin 11=0"
//   "register 15 takes 0 in the PAL16R4 and 1 in the GAL16V8 at the clock when pin 2=1"
//   "the clock of register 14 is 1 in a.jed and 0 in b.jed when pin 3=1"
//   "a.jed has 20 pins and b.jed has 24"
std::string difference_text(const logic_difference& difference, const std::string& first_name,
                            const std::string& second_name);

}  // namespace fusekit::devices

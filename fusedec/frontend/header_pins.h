// Pin names from a C header: object-like macros whose bodies are pin numbers
// lend their names to inputs and outputs.
#pragma once

#include <cstdint>

// Reads the whole header through the preprocessor, then names the pins from
// the macros it leaves defined (take_pin_names). A header that cannot be
// opened is reported and the pins keep their numbers.
void load_define_file(const char* header_name);

// Names the pins from the macros defined now: the device's pins when a
// device is in effect (see device_pins.h), else the array's inputs and
// outputs. The header's macros stay defined after it is read, so the names
// can be taken again once a JEDEC file has chosen the device.
void take_pin_names();

// Takes one macro's name for the pins its body names: "N" input N (1-16),
// "N>M" input N and output M (1-8), ">M" output M, "N>" input N. Function-like
// macros, other bodies and pins already named are passed over. Always 0.
int16_t pin_callback(const char* name, const char* body, int16_t kind);

// The names of a device's pins, from a header: an object-like macro whose
// body is a pin number names that pin of the device in effect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// By pin number: the name a header gave, or "" (entry 0 is never used).
extern std::vector<std::string> pin_names;

// The name of a pin, or its number when the header named none.
std::string pin_name(int pin);

// Takes one macro's name for the pin of the device in effect that its body
// gives, "N" (read as the array's pin numbers are: a decimal number, taken as
// 16 bits). Function-like macros, other bodies, pin 0 and pins already named
// are passed over; a power pin, a pin the device lacks and a body of the
// array's "N>M" forms draw a warning. Always 0.
int16_t device_pin_callback(const char* name, const char* body, int16_t kind);

// Empties the names.
void free_pin_names();

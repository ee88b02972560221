// The GAL16V8's 2194 fuses, and the GAL16V8 in complex mode that behaves as a
// PAL16L8. Fuses 0 to 2047 are the AND array in the PAL16L8's order (in
// complex mode its columns are the same pins); then, for the outputs on pins
// 19 down to 12, the XOR bits (0: active low), the signature, the AC1 bits,
// one product-term-disable (PTD) bit per row (1: the row is used), SYN and AC0.
#pragma once

#include <cstdint>
#include <vector>

#include "jedconv/conv_error.h"
#include "jedec/jedec_write.h"

constexpr size_t PAL16L8_FUSES = 2048;
constexpr size_t GAL16V8_FUSES = 2194;
constexpr size_t GAL_XOR = 2048;        // 8 bits, pins 19 down to 12
constexpr size_t GAL_SIGNATURE = 2056;  // 64 bits
constexpr size_t GAL_AC1 = 2120;        // 8 bits, pins 19 down to 12
constexpr size_t GAL_PTD = 2128;        // 64 bits, one per row of the array
constexpr size_t GAL_SYN = 2192;
constexpr size_t GAL_AC0 = 2193;

// The fuses of a GAL16V8 that does what the PAL16L8 of pal_fuses (2048
// fuses) does: the same array, complex mode (SYN 1, AC0 1), every AC1 1,
// every XOR 0, every PTD 1, the signature 0.
std::vector<uint8_t> gal16v8_from_pal16l8(const std::vector<uint8_t>& pal_fuses);

// The PAL16L8 fuses of a GAL16V8 (2194 fuses) in complex mode with every AC1
// 1 and every XOR 0; a row whose PTD bit is 0 becomes an always-false row,
// every fuse intact. 0 on success; 1 when the GAL16V8 does what no PAL16L8
// can, with *error saying what and on which pin.
int pal16l8_from_gal16v8(const std::vector<uint8_t>& gal_fuses, std::vector<uint8_t>* pal_fuses,
                         conv_error* error);

// The L lines of each device's JEDEC file: one a row of the array, and for
// the GAL16V8 one each for XOR, signature, AC1, PTD, SYN and AC0.
std::vector<jedec_line> pal16l8_lines();
std::vector<jedec_line> gal16v8_lines();

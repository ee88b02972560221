// The fuses of one device that do what another device's fuses do, pin for
// pin in the same socket: the GAL that `jedconv -g` writes in place of a PAL,
// and the PAL16L8 map that a GAL16V8 file reads into. Generic over the
// descriptions: the target's mode and each cell's configuration and polarity
// follow from what the source's cells are, and each row is carried over
// literal for literal through what the columns of each device read.
//
// The mode is the first, in the order simple (cells always or never driven),
// then with enable terms, then with registers, whose cells can do what the
// source's cells do, whose array reads every variable the source's live rows
// read, and whose cells hold the source's rows. A row keeps its place in its
// cell where the rows fit, so a PAL16L8's array is carried over fuse for fuse;
// where they do not, the rows that are never true are left out. The data
// fields (a UES, a power-down fuse: FIELD_SIGNATURE, FIELD_UNREAD) are the
// source's where it has the same field, else 0, and a security fuse stays
// 0; every row is in use (its row-disable fuse 1) and rows no source row
// fills are never true.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device_logic.h"
#include "problem/problem.h"

namespace fusekit::jedconv {

// Writes into *fuses (target.fuse_count entries) the target's fuses that do
// what source, read from source_fuses, does. True on success; else false
// with *error saying why the target cannot, as "pin 16 needs 9 product
// terms, and a GAL16V8 cell holds 8 in simple mode".
bool write_replacement(const devices::device_logic& source, const std::vector<uint8_t>& source_fuses,
                       const devices::device& target, std::vector<uint8_t>* fuses, problem* error);

// For a source whose description names no replacement (no GAL takes the
// place of every design of it): the first device the kit writes for -g (a
// device named as some device's replacement, of source's pin count, in the
// order of the device list) that takes this design's place: true with it in
// *target and its fuses in *fuses. False, *target null, when none does,
// with *error saying why of each:
//   "a GAL20V8 cannot take its place (pin 15 is an XOR register, which no
//   GAL20V8 cell can be), nor a GAL22V10 (...)"
// or "no device the kit writes has its 28 pins".
bool replacement_for_design(const devices::device_logic& source, const std::vector<uint8_t>& source_fuses,
                            const devices::device** target, std::vector<uint8_t>* fuses, problem* error);

// The data fields of source (a UES, a power-down fuse) that have a fuse set
// in source_fuses and that target has not: what a replacement by target
// leaves out. In the order of source's fields.
std::vector<devices::fuse_field> data_fields_left_out(const devices::device& source,
                                                      const std::vector<uint8_t>& source_fuses,
                                                      const devices::device& target);

}  // namespace fusekit::jedconv

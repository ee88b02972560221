// Which device a JEDEC file stands for when no device is named: the file
// gives only its fuse count, which several devices may share. The devices
// that read a count are told apart by their logic: parts that differ only in
// name or in fuses outside the logic (a GAL16V8 and a PALCE16V8, the 22V10s)
// read a file alike, while a PAL16L8 and a PAL16R4 do not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/device.h"
#include "problem/problem.h"

namespace fusekit::devices {

// Whether dev reads a file of count fuses: its own count or one of its other
// fuse counts.
bool device_reads_count(const device& dev, size_t count);

// The fuse counts dev reads, its own first, then its other fuse counts.
std::vector<int> fuse_counts_read(const device& dev);

// Those counts as a message gives them: "5892, 5828 or 5893".
std::string fuse_counts_text(const device& dev);

// Whether a file that gives count fuses is read: by named when a device is
// named, else by some device. digits is the count as the file writes it. On
// refusal fills *refusal with "fuse count 2194 is not the PAL16R4's 2048"
// (every count the device reads: "... the GAL22V10's 5892, 5828 or 5893"),
// or without a device "fuse count 2047 fits no device".
bool fuse_count_readable(const device* named, size_t count, const std::string& digits, problem* refusal);

// Whether two devices put the same logic in effect for the same fuses: the
// same array, the same modes with the same selects, pins, columns and cells.
// Their names, fields outside the logic and fuse counts may differ.
bool same_logic(const device& a, const device& b);

// The device a file of count fuses stands for when none is named: of the
// devices that read the count, the default of that count, else the first
// default among them, else the first; null when none reads it.
const device* device_for_count(size_t count);

// The devices that read count fuses with logic other than chosen's, in the
// order of the device list: the choices a file of that count leaves open.
std::vector<const device*> other_readings(const device& chosen, size_t count);

// Of a file of another size that dev reads, whose fuses (JEDEC values) run
// past dev's own: where any of those is set, adds the warning that names the
// fields of other parts they fall in, as
// "fuses past the GAL22V10's 5892 are set (power-down), which a GAL22V10 has
// not: they are left out".
void warn_of_foreign_fuses(const device& dev, const std::vector<uint8_t>& fuses, problems* warnings);

}  // namespace fusekit::devices

// Which device a file's fuses look like, where several devices read its
// fuse count and none is named. Each reads the same fuses as other logic;
// some of those readings make no design anyone would program: a register
// that takes a term that is always true (it holds one level whatever its
// inputs do, as the always-true enable term of a combinational output does
// when read as a register's term), or programmed terms of a pin that is
// never driven. The devices whose reading has no such cell are those the
// fuses look like. A hint only: it chooses no device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device.h"

namespace fusekit::devices {

// For the devices that read the fuses (JEDEC values) as different logic,
// the hint, or "" where the fuses fit all of them, or none:
//   "the fuses look like a PAL16L8's: as a PAL16R4, the register of pin 17
//    would take a term that is always true; as a PAL16R6, ..."
std::string fuse_hint(const std::vector<const device*>& devices, const std::vector<uint8_t>& fuses);

// The same for the device a file is read as and the others that read it.
std::string fuse_hint(const device& taken, const std::vector<const device*>& others,
                      const std::vector<uint8_t>& fuses);

}  // namespace fusekit::devices

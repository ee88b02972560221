// The device of a file as jedconv names it: the one --device gives, by a
// name any letter case, and the warning for a file whose device is taken
// from a fuse count that devices of other logic share.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "devices/device.h"
#include "problem/problem.h"

namespace fusekit::jedconv {

// The device named name, letter case ignored, or by a chip's marking, in
// *dev. True with *note saying which device a marking is read as ("" for a
// name):
//   "device 'TIBPAL16R4-25CN' read as PAL16R4"
// false, with *dev null, and *error
//   "unknown device 'PAL16R5' (did you mean PAL16R4, PAL16R6 or PAL16R8?);
//    the known devices are PAL16L8, PAL16R4, ..."
// where a name comes near, else without the parenthesis.
bool device_named(const std::string& name, const devices::device** dev, std::string* note, problem* error);

// The warning for a file of count fuses read as taken, which the others
// would read as other logic:
//   "2048 fuses fit the PAL16L8, PAL16R4, PAL16R6 and PAL16R8; read as a
//    PAL16L8 (--device=NAME names another)"
std::string shared_count_warning(size_t count, const devices::device& taken,
                                 const std::vector<const devices::device*>& others);

// The refusal of -g for such a file: a chip programmed from a guess at the
// device would do the wrong thing with nothing to show it.
//   "2048 fuses fit the PAL16L8, PAL16R4, PAL16R6 and PAL16R8; -g needs
//    --device=NAME to say which one the file is of"
std::string shared_count_refusal(size_t count, const devices::device& taken,
                                 const std::vector<const devices::device*>& others);

}  // namespace fusekit::jedconv

// The warning and the refusal for a file whose device jedconv takes from a
// fuse count that devices of other logic share.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "devices/device.h"
#include "problem/problem.h"

namespace fusekit::jedconv {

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

// The lines of a device's file, from its description.
#include "devices/device_lines.h"

#include <algorithm>

namespace fusekit::devices {

std::vector<fusekit::jedec::jedec_line> device_lines(const device& dev)
{
    std::vector<fusekit::jedec::jedec_line> lines;
    size_t next = 0;
    for (int row = 0; row < dev.rows; ++row) {
        // A row's line holds the fuses laid out with it (an FPLA's OR fuses
        // after its AND fuses).
        size_t first = static_cast<size_t>(row_fuse(dev, row));
        size_t count = static_cast<size_t>(std::max(dev.columns, row_step(dev, row)));
        lines.push_back({first, count});
        next = std::max(next, first + count);
    }
    std::vector<fuse_field> fields = dev.fields;
    std::sort(fields.begin(), fields.end(), [](const fuse_field& a, const fuse_field& b) { return a.first < b.first; });
    size_t end = static_cast<size_t>(dev.fuse_count);
    for (const fuse_field& field : fields) {
        size_t first = static_cast<size_t>(field.first);
        if (first < next)
            continue;  // within a row's line
        if (first > next)
            lines.push_back({next, first - next});
        lines.push_back({first, static_cast<size_t>(field.count)});
        next = first + static_cast<size_t>(field.count);
    }
    if (end > next)
        lines.push_back({next, end - next});
    return lines;
}

}  // namespace fusekit::devices

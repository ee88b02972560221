// The lines of a device's file, from its description.
#include "jedconv/device_lines.h"

#include <algorithm>

// Walks the fuses in rising order, array rows first and then the fields, with next marking the
// first fuse not yet on a line.
std::vector<jedec_line> device_lines(const device& dev)
{
    std::vector<jedec_line> lines;
    size_t columns = static_cast<size_t>(dev.columns);
    for (size_t row = 0; row < static_cast<size_t>(dev.rows); ++row)
        lines.push_back({row * columns, columns});
    // Sorted as a copy, since dev is const and the gap test below needs rising starts.
    std::vector<fuse_field> fields = dev.fields;
    std::sort(fields.begin(), fields.end(), [](const fuse_field& a, const fuse_field& b) { return a.first < b.first; });
    size_t next = static_cast<size_t>(dev.rows) * columns;
    size_t end = static_cast<size_t>(dev.fuse_count);
    for (const fuse_field& field : fields) {
        size_t first = static_cast<size_t>(field.first);
        // For example, next at 2048 and a field at 2056 give the line {2048, 8}.
        if (first > next)
            lines.push_back({next, first - next});
        lines.push_back({first, static_cast<size_t>(field.count)});
        next = first + static_cast<size_t>(field.count);
    }
    if (end > next)
        lines.push_back({next, end - next});
    return lines;
}

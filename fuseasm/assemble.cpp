// The road from equations to a JEDEC file: the preprocessor's lines read as
// a design, fitted to the device, read back through the device's model and
// compared with the design's logic before any of it is written.
#include "fuseasm/assemble.h"

#include "devices/device_lines.h"
#include "devices/equivalence.h"
#include "fitter/fit.h"
#include "fitter/proof.h"
#include "fuseasm/equation_lines.h"
#include "jedec/jedec_write.h"
#include "jedec/packed_fuses.h"

using fusekit::devices::device;
using fusekit::devices::device_lines;
using fusekit::devices::difference_text;
using fusekit::devices::logic_difference;
using fusekit::devices::NO_DIFFERENCE;

namespace fusekit::fuseasm {

using fitter::design;
using fitter::design_reader;
using fitter::failed_at;
using fitter::fit_design;
using fitter::prove_fit;
using fitter::read_design_line;

namespace {

// A line the preprocessor handed back that begins with '#': a directive it
// does not know, which the notation has no use for either.
std::string unknown_directive(const std::string& text)
{
    size_t first = text.find('#');
    size_t end = text.find_first_of(" \t", first);
    return "'" + text.substr(first, end == std::string::npos ? std::string::npos : end - first) +
           "' is no directive: a comment is written /* ... */ or // ...";
}

}  // namespace

bool assemble(const equation_lines& read, const device& dev, bool packed, std::string* file, problem* error)
{
    design_reader reader;
    reader.plan.names = read.names;
    for (const auto& [at, text] : read.lines) {
        size_t first = text.find_first_not_of(" \t");
        if (first != std::string::npos && text[first] == '#')
            return failed_at(error, at, unknown_directive(text));
        if (!read_design_line(reader, text, at, error))
            return false;
    }
    const design& plan = reader.plan;
    std::vector<uint8_t> fuses;
    if (!fit_design(dev, plan, "", &fuses, error))
        return false;

    logic_difference difference;
    problem unread;
    if (!prove_fit(dev, plan, fuses, &difference, &unread) || difference.kind != NO_DIFFERENCE) {
        const std::string why =
            unread.what.empty() ? difference_text(difference, "the equations", "the fuses") : unread.what;
        return failed(error, "the fuses fitted do not do what the equations say (" + why + "): nothing is written");
    }
    *file = packed ? jedec::write_packed_fuses(fuses)
                   : jedec::write_jedec(dev.name, fuses, device_lines(dev), dev.pin_count, "fuseasm");
    return true;
}

}  // namespace fusekit::fuseasm

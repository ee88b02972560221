// The road from equations to a JEDEC file: the preprocessor's lines read as
// a design, fitted to the device, read back through the device's model and
// compared with the design's logic before any of it is written.
#include "fuseasm/assemble.h"

#include "devices/device_lines.h"
#include "devices/equivalence.h"
#include "fitter/fit.h"
#include "fitter/proof.h"
#include "fuseasm/equation_lines.h"
#include "fuseasm/messages.h"
#include "jedec/jedec_write.h"
#include "jedec/packed_fuses.h"

using fusekit::problem;
using fusekit::fitter::design;
using fusekit::fitter::design_reader;
using fusekit::fitter::failed_at;
using fusekit::fitter::fit_design;
using fusekit::fitter::prove_fit;
using fusekit::fitter::read_design_line;

namespace {

void report_fault(const problem& fault, const std::string& path)
{
    report(fault.file.empty() ? path : fault.file, static_cast<int>(fault.line), fault.what);
}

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

int assemble(const char* path, const device& dev, bool packed, std::string* file)
{
    equation_lines read;
    std::string what;
    const int errors_before = preprocessor_errors();
    if (read_equation_lines(path, &read, &what) != 0) {
        report(path, 0, what);
        return 1;
    }
    if (preprocessor_errors() > errors_before)
        return 1;

    design_reader reader;
    reader.plan.names = read.names;
    design plan;
    std::vector<uint8_t> fuses;
    problem fault;
    for (const auto& [at, text] : read.lines) {
        size_t first = text.find_first_not_of(" \t");
        bool directive = first != std::string::npos && text[first] == '#';
        if (directive)
            failed_at(&fault, at, unknown_directive(text));
        if (directive || !read_design_line(reader, text, at, &fault)) {
            report_fault(fault, path);
            return 1;
        }
    }
    plan = reader.plan;
    if (!fit_design(dev, plan, "", &fuses, &fault)) {
        report_fault(fault, path);
        return 1;
    }

    logic_difference difference;
    if (!prove_fit(dev, plan, fuses, &difference, &fault) || difference.kind != NO_DIFFERENCE) {
        report(path, 0,
               "the fuses fitted do not do what the equations say (" +
                   (fault.what.empty() ? difference_text(difference, "the equations", "the fuses") : fault.what) +
                   "): nothing is written");
        return 1;
    }
    *file = packed ? fusekit::jedec::write_packed_fuses(fuses) : fusekit::jedec::write_jedec(dev.name, fuses, device_lines(dev), dev.pin_count, "fuseasm");
    return 0;
}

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

namespace {

void report_fault(const design_error& fault, const std::string& path)
{
    report(fault.at.file.empty() ? path : fault.at.file, fault.at.line, fault.what());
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
    try {
        for (const auto& [at, text] : read.lines) {
            size_t first = text.find_first_not_of(" \t");
            if (first != std::string::npos && text[first] == '#')
                throw design_error(at, unknown_directive(text));
            read_design_line(reader, text, at);
        }
        plan = reader.plan;
        fuses = fit_design(dev, plan);
    } catch (const design_error& fault) {
        report_fault(fault, path);
        return 1;
    }

    std::string unread;
    logic_difference difference = prove_fit(dev, plan, fuses, &unread);
    if (!unread.empty() || difference.kind != NO_DIFFERENCE) {
        report(path, 0, "the fuses fitted do not do what the equations say (" +
                            (unread.empty() ? difference_text(difference, "the equations", "the fuses") : unread) +
                            "): nothing is written");
        return 1;
    }
    *file = packed ? fusekit::jedec::write_packed_fuses(fuses) : fusekit::jedec::write_jedec(dev.name, fuses, device_lines(dev), dev.pin_count, "fuseasm");
    return 0;
}

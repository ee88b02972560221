// The one form of fuseasm's messages, for its own and for the
// preprocessor's, which reach it through the reporter's printer.
#include "fuseasm/messages.h"

#include <cstdio>

#include "fusedec/frontend/diagnostics.h"

namespace fusekit::fuseasm {

namespace {

// Turns a file, a line and a text into one line on standard error. The preprocessor's messages
// arrive through a callback that adds the position from src_name and src_line and counts all but
// warnings. report counts nothing itself, so the count stays the preprocessor's alone.
int errors_seen = 0;

std::string place(const std::string& file, int line)
{
    return file + ": " + (line > 0 ? "line " + std::to_string(line) + ": " : std::string());
}

void print_preprocessor_message(int16_t severity, const char* message)
{
    if (severity == SEV_WARNING) {
        report_warning(src_name, src_line, message);
        return;
    }
    ++errors_seen;
    report(src_name, src_line, message);
}

}  // namespace

void report(const std::string& file, int line, const std::string& what)
{
    std::fprintf(stderr, "fuseasm: %s%s\n", place(file, line).c_str(), what.c_str());
}

void report_warning(const std::string& file, int line, const std::string& what)
{
    std::fprintf(stderr, "fuseasm: %swarning: %s\n", place(file, line).c_str(), what.c_str());
}

void report_problem(const problem& fault, const std::string& file)
{
    report(fault.file.empty() ? file : fault.file, static_cast<int>(fault.line), fault.what);
}

void take_preprocessor_messages()
{
    // Must run before the equations are read, or errors met by then go uncounted.
    set_report_printer(print_preprocessor_message);
}

int preprocessor_errors()
{
    return errors_seen;
}

}  // namespace fusekit::fuseasm

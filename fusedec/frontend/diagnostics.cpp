// Every message of fusedec goes through report_msg, so they all share one
// form and one stream (standard output, shared with equations written there).
#include "fusedec/frontend/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

std::string src_name;
int16_t src_line = 0;

// The asterisks of the two graver names are part of the names: the line form
// adds one more on each side.
static const char* const severity_names[] = {"Warning", "*Error*", "*Fatal*"};

static report_printer printer = nullptr;

void set_report_printer(report_printer given)
{
    printer = given;
}

void report_msg(int16_t severity, const char* format, ...)
{
    if (printer) {
        va_list args;
        va_start(args, format);
        va_list again;
        va_copy(again, args);
        int length = std::vsnprintf(nullptr, 0, format, args);
        va_end(args);
        std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
        if (length > 0)
            std::vsnprintf(&message[0], message.size() + 1, format, again);
        va_end(again);
        printer(severity, message.c_str());
        if (severity == SEV_FATAL)
            std::exit(1);
        return;
    }
    // Console writes are not checked: a failing console draws no further message.
    std::printf("*%s* %s(%d): ", severity_names[severity], src_name.c_str(), src_line);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputs("\n\a", stdout);
    if (severity == SEV_FATAL)
        std::exit(1);
}

// The equation writer. A term with no fuse is always true, one with every
// fuse always false; the enable term of an output is shown only when it is a
// real product, or when it is the output's only word because every product
// term is always false.
#include "fusedec/frontend/equations.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "fusedec/floor/compiler.h"
#include "fusedec/frontend/device_equations.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/fuse_device.h"
#include "fusedec/frontend/fuse_map.h"
#include "fusedec/frontend/signal_names.h"
#include "safe_output/safe_output.h"

FILE* out_stream;
bool out_failed = false;

// The named output file: written under a temporary name and put in place of
// the target only when every write has gone through, so a failure leaves the
// old file as it was.
static safe_output out_file;

static void report_write_error()
{
    out_failed = true;
    report_msg(SEV_ERROR, "Error writing output file");
}

void out_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written =
        out_stream ? std::vfprintf(out_stream, format, args) : safe_output_vprintf(&out_file, format, args);
    va_end(args);
    if (written < 0)
        report_write_error();
}

void print_term(const unsigned char* term)
{
    for (int k = 0; k < INPUT_COUNT; ++k) {
        if (term[2 * k])
            out_printf(" %s", in_name(k));
        if (term[2 * k + 1])
            out_printf(" ~%s", in_name(k));
    }
    out_printf("\n");
}

static bool products_all_false(const unsigned char* block)
{
    for (int t = 1; t < TERMS_PER_OUTPUT; ++t)
        if (fuse_count(block + t * TERM_FUSES) != TERM_FUSES)
            return false;
    return true;
}

static void write_output(int i)
{
    const unsigned char* block = fuse_map + i * TERMS_PER_OUTPUT * TERM_FUSES;
    bool printed = false;
    for (int t = 0; t < TERMS_PER_OUTPUT; ++t) {
        const unsigned char* term = block + t * TERM_FUSES;
        uint16_t count = fuse_count(term);
        const char* suffix = t == 0 ? " cs" : "";
        if (count == 0 || count == TERM_FUSES) {
            // A constant enable says something only when no product is live.
            bool shown = t == 0 ? products_all_false(block) : count == 0;
            if (shown) {
                out_printf("%s%s = %s\n", out_name(i), suffix, count == 0 ? "true" : "false");
                printed = true;
            }
        } else {
            out_printf("%s%s =", out_name(i), suffix);
            print_term(term);
            printed = true;
        }
    }
    if (printed)
        out_printf("\n");
}

// A full disk may refuse the last buffered text only when it is flushed or
// closed; that loss is reported like any other failed write. An output file
// that lost any of its text is dropped, and its target keeps what it held.
static void close_output()
{
    if (out_stream) {
        if (std::fflush(out_stream) != 0)
            report_write_error();
        std::fclose(out_stream);
    } else {
        if (safe_output_flush(&out_file) != 0)
            report_write_error();
        if (out_failed) {
            safe_output_abandon(&out_file);
        } else if (safe_output_commit(&out_file) != 0) {
            report_write_error();
            // A copy over the old file that failed may have left it part
            // written: the user is told where the whole text is.
            if (!out_file.kept.empty())
                report_msg(SEV_ERROR, "Complete output kept in %s", out_file.kept.c_str());
        }
    }
    out_stream = nullptr;
}

void write_equations(const char* output_name, const char* header_name)
{
    out_stream = stdout;
    if (output_name) {
        if (safe_output_start(&out_file, output_name) != 0) {
            // The system's reason comes first, since the fatal message ends the run.
            report_msg(SEV_ERROR, "%s: %s", output_name, std::strerror(errno));
            report_msg(SEV_FATAL, "Can't create output file %s", output_name);
        }
        out_stream = nullptr;
    }
    if (header_name)
        out_printf("#include \"%s\"\n\n", header_name);
    if (fuse_device)
        write_device_equations(fuse_logic);
    else
        for (int i = 0; i < OUTPUT_COUNT; ++i)
            write_output(i);
    close_output();
}

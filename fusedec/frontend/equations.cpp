// The equation writer. A bare map's logic is written in the array's
// numbering: each output's enable term, then the terms of its sum, the
// inputs by their numbers. A term with no fuse is always true, one with
// every fuse always false; the enable term of an output is shown only when
// it is a real product, or when it is the output's only word because every
// product term is always false.
#include "fusedec/frontend/equations.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "fusedec/floor/compiler.h"
#include "fusedec/frontend/device_equations.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/fuse_device.h"
#include "fusedec/frontend/rom_run.h"
#include "fusedec/frontend/fuse_map.h"
#include "fusedec/frontend/signal_names.h"
#include "fusedec/frontend/verilog_output.h"
#include "safe_output/safe_output.h"

using fusekit::devices::cell_logic;

using fusekit::output::safe_output;
using fusekit::output::SAFE_OUTPUT_NOTE_SENTENCE;
using fusekit::output::safe_output_abandon;
using fusekit::output::safe_output_commit_noting;
using fusekit::output::safe_output_flush;
using fusekit::output::safe_output_start;
using fusekit::output::safe_output_vprintf;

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
    bool written = out_stream ? std::vfprintf(out_stream, format, args) >= 0
                              : safe_output_vprintf(&out_file, nullptr, format, args);
    va_end(args);
    if (!written)
        report_write_error();
}

void print_term(int row)
{
    for (const array_literal& one : term_literals(row))
        out_printf(one.complemented ? " ~%s" : " %s", in_name(one.input));
    out_printf("\n");
}

// An output's terms in their order: its cell's enable term, then the terms
// of its sum.
static std::vector<int> output_terms(const cell_logic& cell)
{
    std::vector<int> rows = {cell.enable_row};
    rows.insert(rows.end(), cell.sum_rows.begin(), cell.sum_rows.end());
    return rows;
}

static bool always_false(int row)
{
    return fuse_count(term_fuses(row)) == map_device().columns;
}

static bool products_all_false(const cell_logic& cell)
{
    return std::all_of(cell.sum_rows.begin(), cell.sum_rows.end(), always_false);
}

static void write_output(int i)
{
    const cell_logic& cell = fuse_map_logic.whole.cells[static_cast<size_t>(i)];
    const std::vector<int> rows = output_terms(cell);
    bool printed = false;
    for (size_t t = 0; t < rows.size(); ++t) {
        uint16_t count = fuse_count(term_fuses(rows[t]));
        const char* suffix = t == 0 ? " cs" : "";
        if (count == 0 || count == map_device().columns) {
            // A constant enable says something only when no product is live.
            bool shown = t == 0 ? products_all_false(cell) : count == 0;
            if (shown) {
                out_printf("%s%s = %s\n", out_name(i), suffix, count == 0 ? "true" : "false");
                printed = true;
            }
        } else {
            out_printf("%s%s =", out_name(i), suffix);
            print_term(rows[t]);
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
        if (!safe_output_flush(&out_file, nullptr))
            report_write_error();
        if (out_failed) {
            safe_output_abandon(&out_file);
        } else {
            // A copy over the old file that failed may have left it part
            // written: the user is told where the whole text is.
            std::string kept;
            if (!safe_output_commit_noting(&out_file, SAFE_OUTPUT_NOTE_SENTENCE, nullptr, &kept)) {
                report_write_error();
                if (!kept.empty())
                    report_msg(SEV_ERROR, "%s", kept.c_str());
            }
        }
    }
    out_stream = nullptr;
}

void write_equations(const char* output_name, const char* header_name)
{
    out_stream = stdout;
    if (output_name) {
        fusekit::problem error;
        if (!safe_output_start(&out_file, output_name, &error)) {
            // The system's reason comes first, since the fatal message ends the run.
            report_msg(SEV_ERROR, "%s: %s", output_name, error.what.c_str());
            report_msg(SEV_FATAL, "Can't create output file %s", output_name);
        }
        out_stream = nullptr;
    }
    if (!verilog_text.empty()) {
        // A Verilog module stands alone: the header's #include stays out.
        out_printf("%s", verilog_text.c_str());
        close_output();
        return;
    }
    if (header_name)
        out_printf("#include \"%s\"\n\n", header_name);
    if (rom_reading.active)
        write_rom_equations(rom_reading.wiring, rom_reading.plan, rom_reading.pins);
    else if (fuse_device)
        write_device_equations(fuse_logic);
    else
        for (int i = 0; i < array_output_count(); ++i)
            write_output(i);
    close_output();
}

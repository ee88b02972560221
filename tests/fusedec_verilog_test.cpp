// fusedec --verilog against a peer, Verilator, run as a program: for random
// designs of every mode of every device, and for the shipped examples, the
// module that fusedec writes of a JEDEC file must pass verilator --lint-only
// -Wall without a word (its inout form too), and, built with Verilator, must
// do what the kit's model of the same fuses does (devices/device_logic.h),
// output by output and enable by enable, over random inputs with clock
// edges; so must the inout form of every design that holds no loop through
// its pins, on nets that the board drives weakly. Every module is built
// into one harness, one Verilator run for the lot: the test works out every
// cycle's expected outputs from the model and writes them into a data file
// that the harness compares against. Skipped where Verilator is not
// installed.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "devices/device_logic.h"
#include "devices/device_test_names.h"
#include "devices/logic_states.h"
#include "devices/test_fuses.h"
#include "devices/test_small_devices.h"
#include "devices/test_checks.h"
#include "fusedec/frontend/verilog_module.h"
#include "jedec/jedec_read.h"
#include "tests/jedutil_view.h"
#include "tests/program_runner.h"
#include "tests/verilator_peer.h"

using fusekit::devices::all_devices;
using fusekit::devices::CELL_COMBINATIONAL;
using fusekit::devices::cell_driving;
using fusekit::devices::cell_logic;
using fusekit::devices::CLOCK_PIN;
using fusekit::devices::CLOCK_TERM;
using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::device_mode;
using fusekit::devices::ENABLE_NEVER;
using fusekit::devices::ENABLE_TERM;
using fusekit::devices::ENABLE_TERM_AND_OE_PIN;
using fusekit::devices::enable_value;
using fusekit::devices::find_device;
using fusekit::devices::has_register;
using fusekit::devices::level_after_preset;
using fusekit::devices::level_after_reset;
using fusekit::devices::literal;
using fusekit::devices::logic_read;
using fusekit::devices::named_device;
using fusekit::devices::next_state;
using fusekit::devices::or_array_fuse;
using fusekit::devices::or_array_layout;
using fusekit::devices::output_value;
using fusekit::devices::own_terms_device;
using fusekit::devices::PIN_POWER;
using fusekit::devices::PRODUCT_FALSE;
using fusekit::devices::PRODUCT_TERM;
using fusekit::devices::row_value;
using fusekit::devices::state_set;
using fusekit::devices::sum_value;
using fusekit::devices::tiny_fpla;
using fusekit::devices::tiny_macrocell_device;
using fusekit::devices::VARIABLE_PIN;
using fusekit::devices::VARIABLE_SUM;

using fusekit::problem;
using fusekit::jedec::jedec_fuses;
using fusekit::jedec::read_jedec;

// The front end's #pragma hook, which the program gives.
void pp_pragma(const char*) {}

namespace {

const std::string FUSEDEC = FUSEDEC_PATH;

const int DESIGNS_PER_MODE = 3;
// Each step sets new inputs with the clock low, then raises the clock.
const int STEPS = 40;
// The first cycle is the power-up, every input low.
const int CYCLES = 2 * STEPS + 1;

enum port_role { ROLE_INPUT, ROLE_OUTPUT, ROLE_ENABLE, ROLE_READ_BACK, ROLE_INOUT, ROLE_SUM, ROLE_SUM_READ_BACK };

struct module_port {
    std::string name;
    int pin;
    port_role role;
};

// The ports of a module as its port list declares them, one a line:
// "    output wire Q1_oe,  // pin 17: 1 while driven", "    output reg  Q1, ...".
std::vector<module_port> ports_of(const std::string& text)
{
    std::vector<module_port> ports;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        port_role role;
        if (line.compare(0, 16, "    input  wire ") == 0)
            role = ROLE_INPUT;
        else if (line.compare(0, 16, "    output wire ") == 0 || line.compare(0, 16, "    output reg  ") == 0)
            role = ROLE_OUTPUT;
        else if (line.compare(0, 16, "    inout  wire ") == 0)
            role = ROLE_INOUT;
        else
            continue;
        size_t end = line.find_first_of(", ", 16);
        size_t pin_at = line.find("// pin ");
        if (end == std::string::npos || pin_at == std::string::npos)
            continue;
        module_port port{line.substr(16, end - 16), std::stoi(line.substr(pin_at + 7)), role};
        if (line.find(": 1 while driven") != std::string::npos)
            port.role = ROLE_ENABLE;
        if (line.find(": the level on the pin") != std::string::npos)
            port.role = ROLE_READ_BACK;
        if (line.find(": its sum") != std::string::npos)
            port.role = port.role == ROLE_INPUT ? ROLE_SUM_READ_BACK : ROLE_SUM;
        ports.push_back(port);
    }
    return ports;
}

// One design: its fuses, the logic the kit reads of them, and its module.
struct sim_design {
    std::string label;   // "GAL16V8 registered, design 2", for messages
    const device* dev;
    std::vector<uint8_t> fuses;
    std::string header;  // a pin header in the scratch directory, or ""
    std::string module;  // the module's name, and its file's without ".v"
    device_logic logic;
    std::vector<module_port> ports;
    int in_base = 0, out_base = 0;  // its first bits of the harness's vectors
    // The inout form: each inout pin is a net of the harness that the board
    // drives weakly, with a level of its own, and the module strongly.
    bool inout = false;
};

bool can_drive(const device_logic& logic, const cell_logic& cell)
{
    bool term = cell.enable == ENABLE_TERM || cell.enable == ENABLE_TERM_AND_OE_PIN;
    return cell.enable != ENABLE_NEVER &&
           !(term && logic.rows[static_cast<size_t>(cell.enable_row)].kind == PRODUCT_FALSE);
}

// Names for every pin that clash with the module's own names, with each
// other once made legal, and with Verilog's keywords.
std::string awkward_header(const device& dev, const std::string& module)
{
    const std::vector<std::string> names = {"reg", "ar", "sp", module, "Q", "Q_oe", "Q_in", "Q_reg", "pin5",
                                            "logic", "input", "always", "X", "X_oe", "X_in", "ar_2", "wire",
                                            "Q_2", "module", "endmodule", "posedge", "sp_2", "pin1", "assign",
                                            "initial", "X_2", "pin28", "end"};
    std::string header;
    for (int pin = 1; pin <= dev.pin_count; ++pin)
        if (dev.modes[0].pins[static_cast<size_t>(pin - 1)] != PIN_POWER)
            header += "#define " + names[static_cast<size_t>(pin - 1) % names.size()] + " " + std::to_string(pin) + "\n";
    return header;
}

// Registers clocked by the clock pin that read it through the array, which
// at the rising edge see everything as it stood with the clock low. An
// 18CV8, whose array reads the sums: register 18 takes pin 19's sum, which
// holds while pins 1 and 2 are high; register 16 the complement of pin 17's
// sum, which reads pin 19's in turn; the synchronous preset pin 17's sum.
std::vector<uint8_t> clock_through_sums()
{
    const device& dev = named_device("18CV8");
    std::vector<uint8_t> fuses = mode_fuses(dev, "");
    for (int pin : {19, 17})
        set_cell(dev, &fuses, pin, 2, 0);  // combinational, the array reads its sum
    for (int pin : {18, 16})
        set_cell(dev, &fuses, pin, 1, 0);  // a register
    put_cell(dev, &fuses, 19, "true", {"1 2"});
    put_cell(dev, &fuses, 18, "true", {"s19"});
    put_cell(dev, &fuses, 17, "false", {"s19 3", "~1 4"});
    put_cell(dev, &fuses, 16, "true", {"~s17 5"});
    put_row(dev, &fuses, dev.preset_row, "s17 6");
    return fuses;
}

// A PAL22V10, whose inout form reads its outputs at the pins: register 22
// reads pin 23, which shows pins 1 and 2 both high; register 20 reads pin
// 21, driven only while pin 1 is low and pin 4 high; the synchronous preset
// reads pin 23.
std::vector<uint8_t> clock_through_pins()
{
    const device& dev = named_device("PAL22V10");
    std::vector<uint8_t> fuses = mode_fuses(dev, "");
    for (int pin : {23, 21})
        set_cell(dev, &fuses, pin, 1, 1);  // combinational
    put_cell(dev, &fuses, 23, "true", {"1 2"});
    put_cell(dev, &fuses, 22, "true", {"23 3", "~23 ~3"});
    put_cell(dev, &fuses, 21, "~1 4", {"5", "6 7"});
    put_cell(dev, &fuses, 20, "true", {"21 8"});
    put_row(dev, &fuses, dev.preset_row, "23 9");
    return fuses;
}

// An 82S153 whose outputs read each other at their pins without a loop, so
// that its inout form runs too (the random ones' terms read every pin):
// pin 19, driven while pin 1 is high, has a sum of two terms; pin 18,
// driven while pin 1 is low and pin 6 high, shares one of them and reads
// pin 19; pin 17, always driven and active low, reads pin 18.
std::vector<uint8_t> fpla_reading_its_pins()
{
    const device& dev = named_device("82S153");
    std::vector<uint8_t> fuses = mode_fuses(dev, "");
    const or_array_layout& array = dev.or_array;
    for (int t = 0; t < array.terms; ++t)
        for (int o = 0; o < array.outputs; ++o)
            fuses[static_cast<size_t>(or_array_fuse(array, t, o))] = 1;
    const std::vector<std::pair<std::string, std::vector<int>>> terms = {
        {"2 3", {19}}, {"~4 5", {19, 18}}, {"19 7", {18}}, {"18 ~8", {17}}};
    for (size_t t = 0; t < terms.size(); ++t) {
        put_row(dev, &fuses, array.first_row + static_cast<int>(t), terms[t].first);
        for (int pin : terms[t].second)  // the outputs count from pin 19
            fuses[static_cast<size_t>(or_array_fuse(array, static_cast<int>(t), 19 - pin))] = 0;
    }
    put_cell(dev, &fuses, 19, "1", {});
    put_cell(dev, &fuses, 18, "~1 6", {});
    put_cell(dev, &fuses, 17, "true", {});
    set_cell(dev, &fuses, 17, 0, 1);  // active low
    return fuses;
}

// The model's run of one design: for every cycle (two a step, the clock
// low then high), the bits of its input ports and of its outputs and
// enables, in the order of its ports. After every change of the inputs the
// registers settle as a simulator's do: a register whose clock, reset or
// asynchronous preset has risen takes the reset level while its reset
// holds, else the preset level while its preset holds, else, where its
// clock rose, what it sees at the edge; the registers that one change
// moves all move together, and their new levels may move others.
// At a rising edge of the clock pin its registers see everything as it
// stood before: the pin low, and the sums and pins that read it settled so.
// Power-up is no edge: a term that holds from the start has not risen.
// Returns false where the run has no one level to compare: the registers
// never settle (a design whose own terms read the registers they move can
// oscillate, as the chip would), or a clock term or an asynchronous preset
// that can move a register holds at power-up, which a simulator may take for
// a rising edge at its first evaluation or not (Verilator takes the levels
// the edges start from before it settles the module's wires, so it sees an
// edge where the term is a wire, none where it is an input port itself),
// or, in the inout form, the edge itself starts a pin's drive, where a
// simulation without delays shows the module's level on the pin at once in
// place of the board's before the edge (the module reads the pin there).
// Few designs are either.
bool model_run(const sim_design& d, std::mt19937& rng, std::vector<std::string>* in_lines,
               std::vector<std::string>* want_lines)
{
    bool settled = true;
    const device_logic& logic = d.logic;
    const uint64_t ALL = ~uint64_t{0};
    state_set states;
    struct register_state {
        const cell_logic* cell;
        bool clock = false, reset = false, preset = false;  // the levels last seen
    };
    std::vector<register_state> registers;
    for (const cell_logic& cell : logic.cells) {
        if (!has_register(cell))
            continue;
        registers.push_back({&cell});
        // Power-up: Q 0, as after a reset.
        states.registers[cell.pin] = level_after_reset(cell) ? ALL : 0;
    }
    // The sums the array reads back, each a function of the rest: as many
    // passes as there are cells settle any chain of them.
    // A sum the array reads from outside the module is what the harness
    // gives it.
    std::set<int> sums_given;
    for (const module_port& port : d.ports)
        if (port.role == ROLE_SUM_READ_BACK)
            sums_given.insert(port.pin);
    auto settle_sums = [&](state_set& at) {
        for (size_t pass = 0; pass <= logic.cells.size(); ++pass)
            for (const cell_logic& cell : logic.cells)
                if (!sums_given.count(cell.pin))
                    at.sums[cell.pin] = sum_value(logic, cell, at);
    };
    auto row_holds = [&](int row) { return row >= 0 && (row_value(logic, row, states) & 1); };
    // A term that never or always holds never rises.
    auto can_rise = [&](int row) { return row >= 0 && logic.rows[static_cast<size_t>(row)].kind == PRODUCT_TERM; };
    // In the inout form the array reads a driven pin as the level the module
    // drives, else the board's: the design holds no loop through them, so as
    // many passes as there are pins settle them.
    std::map<int, uint64_t> board;  // by inout pin: the level the board gives it
    auto settle_pins = [&](state_set& at) {
        for (int pass = 0; pass <= d.dev->pin_count && !board.empty(); ++pass) {
            settle_sums(at);
            for (const auto& [pin, level] : board) {
                bool complemented = false;
                const cell_logic* cell = cell_driving(logic, pin, &complemented);
                uint64_t driven = enable_value(logic, *cell, at);
                uint64_t shown = output_value(logic, *cell, at) ^ (complemented ? ALL : 0);
                at.pins[pin] = (driven & shown) | (~driven & level);
            }
        }
    };
    bool powering_up = true;
    auto settle = [&] {
        for (int round = 0; round < 100; ++round) {
            settle_pins(states);
            settle_sums(states);
            std::map<int, uint64_t> moves;
            for (register_state& reg : registers) {
                const cell_logic& cell = *reg.cell;
                bool clock = cell.clock == CLOCK_TERM ? row_holds(cell.clock_row) : (states.pins[logic.clock_pin] & 1);
                bool reset = row_holds(cell.reset_row);
                bool preset = !cell.preset_synchronous && row_holds(cell.preset_row);
                bool clock_rose = clock && !reg.clock && (cell.clock == CLOCK_PIN || can_rise(cell.clock_row));
                bool rose = clock_rose || (reset && !reg.reset && can_rise(cell.reset_row)) ||
                            (preset && !reg.preset && can_rise(cell.preset_row));
                reg.clock = clock;
                reg.reset = reset;
                reg.preset = preset;
                if (powering_up && !reset && ((clock && cell.clock == CLOCK_TERM && can_rise(cell.clock_row)) ||
                                              (preset && can_rise(cell.preset_row))))
                    settled = false;
                if (!rose || powering_up)
                    continue;
                if (reset) {
                    moves[cell.pin] = level_after_reset(cell) ? ALL : 0;
                } else if (preset) {
                    moves[cell.pin] = level_after_preset(cell) ? ALL : 0;
                } else if (clock_rose) {
                    // A register the clock pin clocks sees everything as it
                    // stood before the edge: the clock pin low, and the sums
                    // and the pins that read it settled with it low.
                    state_set seen = states;
                    if (cell.clock == CLOCK_PIN) {
                        seen.pins[logic.clock_pin] = 0;
                        settle_pins(seen);
                        settle_sums(seen);
                        // An inout pin that the edge itself starts driving
                        // shows the module's level at once in a simulation
                        // without delays, not the board's of before the edge.
                        for (const auto& [pin, level] : board) {
                            bool complemented = false;
                            const cell_logic& driver = *cell_driving(logic, pin, &complemented);
                            if (enable_value(logic, driver, states) & ~enable_value(logic, driver, seen) & 1)
                                settled = false;
                        }
                    }
                    moves[cell.pin] = next_state(logic, cell, seen);
                }
            }
            if (moves.empty())
                return;
            for (const auto& [pin, level] : moves)
                states.registers[pin] = level;
        }
        settled = false;
    };
    auto record = [&](size_t cycle) {
        std::string& in = (*in_lines)[cycle];
        std::string& want = (*want_lines)[cycle];
        for (const module_port& port : d.ports) {
            bool complemented = false;
            const cell_logic* cell = cell_driving(logic, port.pin, &complemented);
            switch (port.role) {
            case ROLE_INPUT:
            case ROLE_READ_BACK: in += (states.pins[port.pin] & 1) ? '1' : '0'; break;
            case ROLE_OUTPUT:
                want += ((output_value(logic, *cell, states) ^ (complemented ? ALL : 0)) & 1) ? '1' : '0';
                break;
            case ROLE_ENABLE: want += (enable_value(logic, *cell, states) & 1) ? '1' : '0'; break;
            case ROLE_SUM: want += (sum_value(logic, *cell, states) & 1) ? '1' : '0'; break;
            case ROLE_SUM_READ_BACK: in += (states.sums[port.pin] & 1) ? '1' : '0'; break;
            case ROLE_INOUT:
                in += (board[port.pin] & 1) ? '1' : '0';
                want += (states.pins[port.pin] & 1) ? '1' : '0';
                break;
            }
        }
    };
    for (const module_port& port : d.ports)
        if (port.role == ROLE_INOUT)
            board[port.pin] = 0;
    // Power-up with every input low.
    settle();
    powering_up = false;
    record(0);
    for (int step = 0; step < STEPS; ++step) {
        // Every pin takes a new level, those without a port too: what the
        // module does not read must not matter.
        for (int pin = 1; pin <= d.dev->pin_count; ++pin)
            states.pins[pin] = (rng() & 1) ? ALL : 0;
        for (int pin : sums_given)
            states.sums[pin] = (rng() & 1) ? ALL : 0;
        for (auto& [pin, level] : board)
            level = states.pins[pin];
        if (logic.clock_pin)
            states.pins[logic.clock_pin] = 0;
        settle();
        record(2 * static_cast<size_t>(step) + 1);
        if (logic.clock_pin)
            states.pins[logic.clock_pin] = ALL;
        settle();
        record(2 * static_cast<size_t>(step) + 2);
    }
    return settled;
}

// Whether the inout form of a design holds a loop: a driven pin or a sum
// whose level depends on itself through the driven pins the array reads
// back and the sums it reads. Nodes are 2 * pin for a pin's level and
// 2 * pin + 1 for its cell's sum; registers end every path.
bool inout_has_loop(const sim_design& d)
{
    const device_logic& logic = d.logic;
    std::set<int> inout_pins;
    for (const module_port& port : d.ports)
        if (port.role == ROLE_INOUT)
            inout_pins.insert(port.pin);
    auto reads = [&](int node) {
        std::vector<int> next;
        bool complemented = false;
        const cell_logic* cell = cell_driving(logic, node / 2, &complemented);
        if (!cell)
            return next;
        std::vector<int> rows;
        bool level = node % 2 == 0;
        if (level && cell->enable_row >= 0)
            rows.push_back(cell->enable_row);
        if (!level || cell->kind == CELL_COMBINATIONAL) {
            rows.insert(rows.end(), cell->sum_rows.begin(), cell->sum_rows.end());
            rows.insert(rows.end(), cell->xor_rows.begin(), cell->xor_rows.end());
        }
        for (int row : rows)
            for (const literal& one : logic.rows[static_cast<size_t>(row)].literals)
                if (one.var.kind == VARIABLE_PIN && inout_pins.count(one.var.pin))
                    next.push_back(2 * one.var.pin);
                else if (one.var.kind == VARIABLE_SUM)
                    next.push_back(2 * one.var.pin + 1);
        return next;
    };
    std::vector<int> starts;
    for (int pin : inout_pins)
        starts.push_back(2 * pin);
    for (const cell_logic& cell : logic.cells)
        starts.push_back(2 * cell.pin + 1);
    for (int start : starts) {
        std::set<int> seen;
        std::vector<int> to_visit = reads(start);
        while (!to_visit.empty()) {
            int node = to_visit.back();
            to_visit.pop_back();
            if (node == start)
                return true;
            if (!seen.insert(node).second)
                continue;
            for (int more : reads(node))
                to_visit.push_back(more);
        }
    }
    return false;
}

// The top module: every design's module, its input ports on in_bits and
// its outputs on out_bits, from each design's base bit in port order.
std::string harness_module(const std::vector<sim_design>& designs, int in_width, int out_width, int out_used)
{
    std::ostringstream text;
    text << "module harness (\n    input  wire [" << in_width - 1 << ":0] in_bits,\n    output wire ["
         << out_width - 1 << ":0] out_bits\n);\n";
    text << "    assign out_bits[" << out_width - 1 << ":" << out_used << "] = 0;\n";
    for (size_t k = 0; k < designs.size(); ++k) {
        const sim_design& d = designs[k];
        std::string connections;
        int in = d.in_base, out = d.out_base;
        for (size_t i = 0; i < d.ports.size(); ++i) {
            const module_port& port = d.ports[i];
            connections += (i ? ", ." : ".") + port.name + "(";
            if (port.role == ROLE_INOUT) {
                std::string net = "u" + std::to_string(k) + "_pin" + std::to_string(port.pin);
                text << "    wire " << net << ";\n    assign (weak0, weak1) " << net << " = in_bits[" << in++
                     << "];\n    assign out_bits[" << out++ << "] = " << net << ";\n";
                connections += net + ")";
                continue;
            }
            bool input = port.role == ROLE_INPUT || port.role == ROLE_READ_BACK || port.role == ROLE_SUM_READ_BACK;
            connections += (input ? "in_bits[" : "out_bits[") + std::to_string(input ? in++ : out++) + "])";
        }
        text << "    " << d.module << " u" << k << " (" << connections;
        text << ");\n";
    }
    text << "endmodule\n";
    return text.str();
}

// Reads a cycle a line, "<input bits> <expected output bits>", sets the
// inputs, and prints every output bit that differs.
const char* const HARNESS_MAIN = R"(#include <cstdio>
#include <fstream>
#include <string>
#include "Vharness.h"
#include "verilated.h"

int main(int argc, char** argv)
{
    Verilated::commandArgs(argc, argv);
    Vharness top;
    std::ifstream data(argv[1]);
    std::string in, want;
    long cycle = 0, mismatches = 0;
    while (data >> in >> want) {
        for (size_t i = 0; i < in.size(); ++i) {
            unsigned mask = 1u << (i % 32);
            top.in_bits[i / 32] = in[i] == '1' ? top.in_bits[i / 32] | mask : top.in_bits[i / 32] & ~mask;
        }
        top.eval();
        for (size_t j = 0; j < want.size(); ++j) {
            char got = (top.out_bits[j / 32] >> (j % 32)) & 1 ? '1' : '0';
            if (got != want[j] && mismatches++ < 20)
                std::printf("cycle %ld bit %zu is %c\n", cycle, j, got);
        }
        ++cycle;
    }
    top.final();
    std::printf("%ld cycles, %ld mismatches\n", cycle, mismatches);
    return mismatches ? 1 : 0;
}
)";

// The runs that give no module: a message, status 1 and no output file.
TEST(FusedecVerilog, RefusalsLeaveNoOutput)
{
    struct refusal {
        std::vector<std::string> args;
        std::string output;
    };
    const std::string no_device =
        "**Fatal** (0): --verilog needs a device: name it with --device=NAME (a map of 2048 bytes is a PAL16L8's)\n\a";
    for (const refusal& c : {
             refusal{{"--verilog", "decoder.bin", "out.v"}, no_device},
             refusal{{"--verilog-inout", "decoder.bin", "out.v"}, no_device},
             refusal{{"--device=PAL16R4", "--verilog", "counter.jed", "no/out.v"},
                     "**Error** (0): no/out.v: No such file or directory\n\a"
                     "**Fatal** (0): Can't create output file no/out.v\n\a"},
         }) {
        scratch_dir dir;
        dir.write("decoder.bin", read_file(SOURCE_DIR "/examples/decoder.bin"));
        dir.write("counter.jed", read_file(SOURCE_DIR "/examples/counter.jed"));
        run_result run = run_program(FUSEDEC, c.args, dir.path());
        EXPECT_EQ(c.output, run.output) << c.args[0];
        EXPECT_EQ(1, run.status);
        EXPECT_EQ((std::set<std::string>{"counter.jed", "decoder.bin"}), entries(dir.path()));
    }
}

// Without an output the module goes to standard output, named after the
// input; a JEDEC file's fuse count chooses the device, and the header's
// #include line stays out.
TEST(FusedecVerilog, ModuleOnStandardOutputNamedAfterTheInput)
{
    scratch_dir dir;
    dir.write("dram.jed", read_file(SOURCE_DIR "/examples/dram_pal22v10.jed"));
    dir.write("dram.h", read_file(SOURCE_DIR "/examples/dram_pal22v10.h"));
    run_result run = run_program(FUSEDEC, {"--verilog", "-dram.h", "dram.jed"}, dir.path());
    EXPECT_EQ(0, run.status);
    const std::string start = "// The PAL22V10 of dram.jed, written by fusedec (fusekit " FUSEKIT_VERSION ").\n";
    EXPECT_EQ(start, run.output.substr(0, start.size()));
    EXPECT_NE(std::string::npos, run.output.find("\nmodule dram (\n    input  wire CLK,         // pin 1\n"));
    EXPECT_EQ(std::string::npos, run.output.find("#include"));
    EXPECT_EQ("endmodule\n", run.output.substr(run.output.size() - 10));
}

class VerilogModules : public ::testing::Test {
protected:
    void SetUp() override
    {
        verilator_ = find_verilator();
        if (verilator_.empty())
            GTEST_SKIP() << VERILATOR_MISSING;
    }

    // Writes the design's JEDEC file and its module (and inout module),
    // and reads the module's ports.
    void write_module(sim_design& d)
    {
        ASSERT_TRUE(logic_read(*d.dev, d.fuses, &d.logic)) << d.label;
        if (!find_device(d.dev->name)) {
            // A small description of a kind of cell no device of the
            // library has yet: its module from the writer itself.
            for (bool inout : {false, true}) {
                verilog_request request;
                request.module_name = d.module + (inout ? "_io" : "");
                request.input_name = d.module + ".jed";
                request.version = FUSEKIT_VERSION;
                request.inout = inout;
                verilog_module module;
                ASSERT_EQ("", write_verilog_module(d.logic, request, &module)) << d.label;
                dir_.write(request.module_name + ".v", module.text);
            }
            d.ports = ports_of(dir_.read(d.module + ".v"));
            return;
        }
        dir_.write(d.module + ".jed", jedec_text(d.fuses));
        std::vector<std::string> args = {"--device=" + d.dev->name, "--verilog"};
        if (!d.header.empty())
            args.push_back("-" + d.header);
        args.push_back(d.module + ".jed");
        std::vector<std::string> inout_args = args;
        inout_args[1] = "--verilog-inout";
        args.push_back(d.module + ".v");
        inout_args.push_back(d.module + "_io.v");
        for (const std::vector<std::string>* one : {&args, &inout_args}) {
            run_result run = run_program(FUSEDEC, *one, dir_.path());
            ASSERT_EQ(0, run.status) << d.label << "\n" << run.output;
            ASSERT_EQ("", run.output) << d.label;
        }
        d.ports = ports_of(dir_.read(d.module + ".v"));
        // Every pin a cell can drive has its output.
        for (const cell_logic& cell : d.logic.cells) {
            if (!can_drive(d.logic, cell))
                continue;
            for (int pin : {cell.pin, cell.complement_pin}) {
                bool found = false;
                for (const module_port& port : d.ports)
                    found = found || (port.pin == pin && port.role == ROLE_OUTPUT);
                EXPECT_TRUE(pin == 0 || found) << d.label << ": pin " << pin << " has no output";
            }
        }
    }

    std::string verilator_;
    scratch_dir dir_;
};

TEST_F(VerilogModules, LintCleanAndSimulateAsTheModel)
{
    std::vector<sim_design> designs;
    std::mt19937 rng(31);
    for (const device* dev : all_devices()) {
        for (const device_mode& mode : dev->modes) {
            for (int n = 0; n < DESIGNS_PER_MODE; ++n) {
                sim_design d;
                d.label = dev->name + (mode.name.empty() ? "" : " " + mode.name) + ", design " + std::to_string(n);
                d.dev = dev;
                d.fuses = random_design(*dev, mode, false, 0, rng);
                d.module = "d" + std::to_string(designs.size());
                // The last design of each mode names its pins awkwardly.
                if (n + 1 == DESIGNS_PER_MODE) {
                    d.header = d.module + ".h";
                    dir_.write(d.header, awkward_header(*dev, d.module));
                }
                designs.push_back(d);
            }
        }
    }
    // The kinds of cell the library's devices may not have yet: own clock,
    // reset and preset terms, an OR array, a register beside a
    // combinational output, a sum read back.
    for (const device* dev : {&own_terms_device(), &tiny_fpla(), &tiny_macrocell_device()}) {
        for (int n = 0; n < 12; ++n) {
            sim_design d;
            d.label = dev->name + ", design " + std::to_string(n);
            d.dev = dev;
            d.fuses = random_design(*dev, dev->modes[0], false, 0, rng);
            d.module = "d" + std::to_string(designs.size());
            designs.push_back(d);
        }
    }
    // Designs made for a case: registers that read the clock pin through
    // the array, and an FPLA whose inout form holds no loop.
    for (const auto& [name, fuses] : std::vector<std::pair<std::string, std::vector<uint8_t>>>{
             {"18CV8", clock_through_sums()},
             {"PAL22V10", clock_through_pins()},
             {"82S153", fpla_reading_its_pins()}}) {
        sim_design d;
        d.label = name + ", a design of its own";
        d.dev = &named_device(name);
        d.fuses = fuses;
        d.module = "d" + std::to_string(designs.size());
        designs.push_back(d);
    }
    const std::vector<std::pair<std::string, std::string>> examples = {
        {"decoder_pal16l8", "PAL16L8"}, {"counter", "PAL16R4"},       {"stepper_pal16r8", "PAL16R8"},
        {"glue_pal20l8", "PAL20L8"},    {"dram_pal22v10", "PAL22V10"},
    };
    for (const auto& [name, device_name] : examples) {
        sim_design d;
        d.label = "examples/" + name;
        d.dev = &named_device(device_name);
        d.module = name;
        d.header = name + ".h";
        dir_.write(d.header, read_file(SOURCE_DIR "/examples/" + name + ".h"));
        jedec_fuses read;
        problem error;
        ASSERT_TRUE(read_jedec(read_file(SOURCE_DIR "/examples/" + name + ".jed"), &read, &error)) << d.label;
        d.fuses = read.fuses;
        designs.push_back(d);
    }

    for (sim_design& d : designs) {
        write_module(d);
        if (HasFatalFailure())
            return;
    }
    // The inout forms of the designs that hold no loop through their pins
    // or sums run too, on nets that the board drives weakly.
    size_t inout_forms = 0;
    for (size_t k = 0, count = designs.size(); k < count; ++k) {
        sim_design io = designs[k];
        io.ports = ports_of(dir_.read(io.module + "_io.v"));
        io.module += "_io";
        io.label += ", inout";
        io.inout = true;
        if (inout_has_loop(io))
            continue;
        designs.push_back(io);
        ++inout_forms;
    }
    EXPECT_LT(designs.size(), 4 * inout_forms) << "fewer than a third of the designs run in their inout form";

    // Every module as its own top module, each Verilator held to 2 GB (a
    // lint takes some 20 MB; a module that made its tristate pass blow up
    // once took 6 GB). The inout forms read their pins
    // back as the chip does, so where a design's outputs read each other
    // they hold the loop the chip holds, which Verilator names UNOPTFLAT:
    // they are linted for everything else.
    const std::string capped = "ulimit -v 2000000; ";
    run_result lint = run_shell(capped + "ls *.v | grep -v '_io\\.v$' | xargs -P 8 -n 1 \"$0\" --lint-only -Wall 2>&1",
                                dir_.path(), verilator_);
    EXPECT_EQ(0, lint.status);
    EXPECT_EQ("", lint.output.substr(0, 4000));
    run_result inout_lint =
        run_shell(capped + "ls *_io.v | xargs -P 8 -n 1 \"$0\" --lint-only -Wall -Wno-UNOPTFLAT 2>&1", dir_.path(),
                  verilator_);
    EXPECT_EQ(0, inout_lint.status);
    EXPECT_EQ("", inout_lint.output.substr(0, 4000));

    // A design whose registers oscillate, or whose power-up a simulator may
    // take for an edge, has no level to compare: it is linted, not
    // simulated. Few do.
    std::vector<sim_design> settling;
    for (const sim_design& d : designs) {
        std::mt19937 trial = rng;
        std::vector<std::string> in(CYCLES), want(CYCLES);
        if (model_run(d, trial, &in, &want))
            settling.push_back(d);
    }
    EXPECT_LT(designs.size() - settling.size(), designs.size() / 4) << "too many designs are not simulated";
    designs = settling;
    int in_width = 0, out_width = 0;
    for (sim_design& d : designs) {
        d.in_base = in_width;
        d.out_base = out_width;
        for (const module_port& port : d.ports) {
            bool input = port.role == ROLE_INPUT || port.role == ROLE_READ_BACK || port.role == ROLE_SUM_READ_BACK;
            in_width += input || port.role == ROLE_INOUT;
            out_width += !input;
        }
    }
    std::vector<std::string> in_lines(CYCLES), want_lines(CYCLES);
    for (const sim_design& d : designs)
        model_run(d, rng, &in_lines, &want_lines);
    std::string data;
    for (size_t cycle = 0; cycle < in_lines.size(); ++cycle)
        data += in_lines[cycle] + " " + want_lines[cycle] + "\n";
    dir_.write("cycles.txt", data);
    dir_.write("harness.v", harness_module(designs, std::max(in_width + 1, 65), std::max(out_width + 1, 65),
                                           out_width));
    dir_.write("harness_main.cpp", HARNESS_MAIN);

    std::vector<std::string> args = {"--cc", "--exe", "--build", "-j", "8", "--top-module", "harness",
                                     "-Mdir", "obj", "-o", "harness", "harness.v"};
    for (const sim_design& d : designs)
        args.push_back(d.module + ".v");
    args.push_back("harness_main.cpp");
    run_result build = run_program(verilator_, args, dir_.path());
    ASSERT_EQ(0, build.status) << build.output.substr(0, 4000) << build.errors.substr(0, 4000);

    run_result sim = run_program(dir_.file("obj/harness"), {"cycles.txt"}, dir_.path());
    // Each mismatch named by its design, port and cycle.
    std::istringstream lines(sim.output);
    std::string explained;
    for (std::string line; std::getline(lines, line);) {
        long cycle;
        int bit;
        char got;
        if (std::sscanf(line.c_str(), "cycle %ld bit %d is %c", &cycle, &bit, &got) != 3)
            continue;
        for (const sim_design& d : designs) {
            int out = d.out_base;
            for (const module_port& port : d.ports) {
                if (port.role != ROLE_OUTPUT && port.role != ROLE_ENABLE && port.role != ROLE_SUM &&
                    port.role != ROLE_INOUT)
                    continue;
                if (out++ == bit)
                    explained += d.label + ": " + port.name + " (pin " + std::to_string(port.pin) + ") is " + got +
                                 (cycle == 0 ? " at power-up"
                                              : " in step " + std::to_string((cycle - 1) / 2) +
                                                    (cycle % 2 ? ", clock low" : ", clock high")) +
                                 "\n";
            }
        }
    }
    EXPECT_EQ(0, sim.status) << explained << sim.output;
    EXPECT_EQ(std::to_string(CYCLES) + " cycles, 0 mismatches\n",
              sim.output.substr(sim.output.rfind('\n', sim.output.size() - 2) + 1))
        << explained;
}

}  // namespace

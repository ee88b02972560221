// Writing a device's logic as a Verilog module. The module holds only what
// shows: the pins a cell can drive, and what their values and enables read,
// followed through the registers they read; a register, a pin or a term
// that nothing shown depends on is left out, so every port and signal is
// used. Nothing here depends on which device it is.
#include "fusedec/frontend/verilog_module.h"

#include <algorithm>

#include "fusedec/frontend/verilog_names.h"

namespace {

bool is_register(const cell_logic& cell)
{
    return cell.kind != CELL_COMBINATIONAL;
}

// What the module does with one pin.
struct pin_plan {
    const cell_logic* cell = nullptr;  // the cell that drives it, or null
    bool complemented = false;         // it shows the complement of the cell's pin
    bool driven = false;               // the cell can drive it
    bool always = false;               // ... and always does
    bool read = false;                 // something shown reads its level
    bool has_register = false;         // its cell's register is kept (the cell's own pin)
    std::string name, enable_name, in_name, register_name;
};

// A sum as the module writes it: a constant, or an expression, perhaps
// complemented.
struct sum_text {
    bool constant = true;
    bool value = false;
    bool complemented = false;
    std::string expression;
};

sum_text constant_sum(bool value)
{
    sum_text sum;
    sum.value = value;
    return sum;
}

sum_text complement(sum_text sum)
{
    if (sum.constant)
        sum.value = !sum.value;
    else
        sum.complemented = !sum.complemented;
    return sum;
}

// One word, a name or a complemented name, needs no parentheses.
bool is_one_word(const std::string& expression)
{
    return expression.find(' ') == std::string::npos && expression.find('\n') == std::string::npos;
}

std::string render(const sum_text& sum)
{
    if (sum.constant)
        return sum.value ? "1'b1" : "1'b0";
    if (!sum.complemented)
        return sum.expression;
    if (is_one_word(sum.expression))
        return sum.expression[0] == '~' ? sum.expression.substr(1) : "~" + sum.expression;
    return "~(" + sum.expression + ")";
}

std::string parenthesized(const sum_text& sum)
{
    std::string text = render(sum);
    return sum.constant || is_one_word(text) ? text : "(" + text + ")";
}

struct writer {
    const device_logic& logic;
    const verilog_request& request;
    std::vector<pin_plan> pins;  // by pin number
    bool clock_used = false;
    bool reset_used = false;
    bool preset_used = false;
    std::string clock_name, reset_name, preset_name;
    std::string text;

    writer(const device_logic& l, const verilog_request& r)
        : logic(l), request(r), pins(static_cast<size_t>(l.dev->pin_count) + 1)
    {
    }

    // A product as the registers see it at the rising edge of the clock:
    // the clock pin, where the array reads it, low.
    product at_edge(const product& term) const
    {
        if (term.kind != PRODUCT_TERM || logic.clock_pin == 0)
            return term;
        product seen;
        for (const literal& one : term.literals) {
            if (one.var.kind == VARIABLE_PIN && one.var.pin == logic.clock_pin) {
                if (!one.complemented)
                    return product();  // the clock is low: never true
                continue;              // ~clock holds
            }
            seen.literals.push_back(one);
        }
        seen.kind = seen.literals.empty() ? PRODUCT_TRUE : PRODUCT_TERM;
        return seen;
    }

    product row(int r, bool edge) const
    {
        const product& term = logic.rows[static_cast<size_t>(r)];
        return edge ? at_edge(term) : term;
    }

    static bool can_drive(const device_logic& logic, const cell_logic& cell)
    {
        if (cell.enable == ENABLE_NEVER)
            return false;
        return cell.enable != ENABLE_TERM || logic.rows[static_cast<size_t>(cell.enable_row)].kind != PRODUCT_FALSE;
    }

    static bool always_driven(const device_logic& logic, const cell_logic& cell)
    {
        return cell.enable == ENABLE_ALWAYS ||
               (cell.enable == ENABLE_TERM && logic.rows[static_cast<size_t>(cell.enable_row)].kind == PRODUCT_TRUE);
    }

    // Follows what the shown pins read: their enables and sums, the
    // registers those read, and what the kept registers' sums, reset and
    // preset read in turn.
    void plan()
    {
        std::vector<int> registers_to_follow;
        auto use = [&](const product& term) {
            for (const literal& one : term.literals) {
                pin_plan& pin = pins[static_cast<size_t>(one.var.pin)];
                if (one.var.kind == VARIABLE_PIN) {
                    pin.read = true;
                } else if (!pin.has_register) {
                    pin.has_register = true;
                    registers_to_follow.push_back(one.var.pin);
                }
            }
        };
        // A sum with a row always true is written as the constant it is.
        auto use_rows = [&](const std::vector<int>& rows, bool edge) {
            for (int r : rows)
                if (row(r, edge).kind == PRODUCT_TRUE)
                    return;
            for (int r : rows)
                use(row(r, edge));
        };
        for (const cell_logic& cell : logic.cells) {
            for (int pin : {cell.pin, cell.complement_pin}) {
                if (pin == 0)
                    continue;
                pin_plan& plan = pins[static_cast<size_t>(pin)];
                plan.cell = &cell;
                plan.complemented = pin != cell.pin;
                plan.driven = can_drive(logic, cell);
                plan.always = plan.driven && always_driven(logic, cell);
            }
            if (!can_drive(logic, cell))
                continue;
            if (cell.enable == ENABLE_TERM)
                use(row(cell.enable_row, false));
            if (cell.enable == ENABLE_OE_PIN)
                pins[static_cast<size_t>(logic.oe_pin)].read = true;
            if (is_register(cell)) {
                use({PRODUCT_TERM, {{{VARIABLE_REGISTER, cell.pin}, false}}});
            } else {
                use_rows(cell.sum_rows, false);
                use_rows(cell.xor_rows, false);
            }
        }
        while (!registers_to_follow.empty()) {
            int pin = registers_to_follow.back();
            registers_to_follow.pop_back();
            const cell_logic& cell = *pins[static_cast<size_t>(pin)].cell;
            clock_used = true;
            use_rows(cell.sum_rows, true);
            use_rows(cell.xor_rows, true);
            if (logic.reset_row >= 0 && logic.rows[static_cast<size_t>(logic.reset_row)].kind != PRODUCT_FALSE) {
                reset_used = true;
                use(row(logic.reset_row, false));
            }
            if (logic.preset_row >= 0 && row(logic.preset_row, true).kind != PRODUCT_FALSE) {
                preset_used = true;
                use(row(logic.preset_row, true));
            }
        }
    }

    bool has_port(const pin_plan& plan, int pin) const
    {
        return plan.driven || plan.read || (pin == logic.clock_pin && clock_used);
    }

    bool is_inout(const pin_plan& plan) const
    {
        return request.inout && plan.driven && (!plan.always || plan.read);
    }

    // Gives every name of the module; "" or why one cannot be given.
    std::string name_all(verilog_scope& scope, std::string* module_name)
    {
        std::string too_long;
        auto take = [&](const std::string& wanted, const std::string& what) {
            std::string name = scope.take(wanted, what);
            if (name.size() > MAX_VERILOG_NAME && too_long.empty())
                too_long = "the Verilog name of " + what + " would be longer than " +
                           std::to_string(MAX_VERILOG_NAME) + " characters";
            return name;
        };
        *module_name = take(request.module_name, "the module");
        for (size_t p = 1; p < pins.size(); ++p) {
            pin_plan& plan = pins[p];
            if (!has_port(plan, static_cast<int>(p)) && !plan.has_register)
                continue;
            std::string wanted = p < request.pin_names.size() ? request.pin_names[p] : "";
            plan.name = take(wanted.empty() ? "pin" + std::to_string(p) : wanted, "pin " + std::to_string(p));
        }
        for (size_t p = 1; p < pins.size(); ++p) {
            pin_plan& plan = pins[p];
            std::string what = "pin " + std::to_string(p) + "'s ";
            if (plan.driven && !plan.always && !is_inout(plan))
                plan.enable_name = take(plan.name + "_oe", what + "enable");
            if (plan.driven && plan.read && !is_inout(plan))
                plan.in_name = take(plan.name + "_in", what + "level read back");
            // A register is its pin's output, or named after its pin where
            // the pin has no port; beside an inout it is NAME_reg.
            if (plan.has_register)
                plan.register_name = is_inout(plan) ? take(plan.name + "_reg", what + "register") : plan.name;
        }
        if (clock_used)
            clock_name = pins[static_cast<size_t>(logic.clock_pin)].name;
        if (reset_used)
            reset_name = take("ar", "the asynchronous reset");
        if (preset_used)
            preset_name = take("sp", "the synchronous preset");
        return too_long;
    }

    std::string literal_text(const literal& one) const
    {
        const pin_plan& plan = pins[static_cast<size_t>(one.var.pin)];
        const std::string& name = one.var.kind == VARIABLE_REGISTER ? plan.register_name
                                  : plan.in_name.empty()            ? plan.name
                                                                    : plan.in_name;
        return (one.complemented ? "~" : "") + name;
    }

    std::string product_expression(const product& term) const
    {
        std::string expression;
        for (const literal& one : term.literals)
            expression += (expression.empty() ? "" : " & ") + literal_text(one);
        return expression;
    }

    // The OR of the rows; continued lines start with indent.
    sum_text or_of_rows(const std::vector<int>& rows, bool edge, const std::string& indent) const
    {
        sum_text sum;
        for (int r : rows) {
            product term = row(r, edge);
            if (term.kind == PRODUCT_TRUE)
                return constant_sum(true);
            if (term.kind == PRODUCT_FALSE)
                continue;
            sum.expression += (sum.expression.empty() ? "" : "\n" + indent + "| ") + product_expression(term);
        }
        if (sum.expression.empty())
            return constant_sum(false);
        sum.constant = false;
        return sum;
    }

    // The level the cell gives its pin: the sum (for an XOR register the
    // XOR of its sums) through the polarity.
    sum_text cell_sum(const cell_logic& cell, bool edge, const std::string& indent) const
    {
        sum_text sum = or_of_rows(cell.sum_rows, edge, indent);
        if (cell.kind == CELL_XOR_REGISTERED) {
            sum_text second = or_of_rows(cell.xor_rows, edge, indent);
            if (sum.constant)
                sum = sum.value ? complement(second) : second;
            else if (second.constant)
                sum = second.value ? complement(sum) : sum;
            else {
                sum.expression = parenthesized(sum) + "\n" + indent + "^ " + parenthesized(second);
                sum.complemented = false;
            }
        }
        return cell.shown == ACTIVE_HIGH ? sum : complement(sum);
    }

    sum_text enable_expression(const cell_logic& cell) const
    {
        if (cell.enable == ENABLE_OE_PIN) {
            sum_text sum;
            sum.constant = false;
            sum.expression = "~" + pins[static_cast<size_t>(logic.oe_pin)].name;
            return sum;
        }
        if (always_driven(logic, cell))
            return constant_sum(true);
        sum_text sum;
        sum.constant = false;
        sum.expression = product_expression(row(cell.enable_row, false));
        return sum;
    }

    std::string how_driven(const pin_plan& plan) const
    {
        const cell_logic& cell = *plan.cell;
        if (!plan.driven)
            return "never driven";
        if (plan.always)
            return "always driven";
        if (cell.enable == ENABLE_OE_PIN)
            return "driven while " + pins[static_cast<size_t>(logic.oe_pin)].name + " is low";
        return "driven while its enable term holds";
    }

    void write_header(const std::string& module_name, const verilog_scope& scope)
    {
        const device& dev = *logic.dev;
        std::string mode = logic.mode->name.empty() ? "" : " in " + logic.mode->name + " mode";
        text += "// The " + dev.name + mode + " of " + request.input_name + ", written by fusedec (fusekit " +
                request.version + ").\n";
        for (const std::string& note : scope.notes())
            text += "// Renamed, " + note + ".\n";
        bool any_register = false;
        for (const pin_plan& plan : pins)
            any_register = any_register || plan.has_register;
        if (any_register) {
            if (dev.power_up_reset)
                text += "// The " + dev.name + " resets its registers at power-up: each starts at Q 0.\n";
            else
                text += "// The " + dev.name +
                        "'s data sheet gives its registers no power-up state: each starts at Q 0\n"
                        "// here, as after a reset.\n";
            const std::vector<int>& inputs = logic.mode->array_inputs;
            if (std::find(inputs.begin(), inputs.end(), logic.clock_pin) != inputs.end())
                text += "// " + clock_name + " (pin " + std::to_string(logic.clock_pin) +
                        ") is also an input of the array: the registers' sums and the preset see it\n"
                        "// low, as it was before the rising edge; the other sums and the reset see its level.\n";
        }
        text += "module " + module_name;
    }

    std::vector<verilog_port> ports() const
    {
        std::vector<verilog_port> list;
        for (size_t p = 1; p < pins.size(); ++p) {
            const pin_plan& plan = pins[p];
            int pin = static_cast<int>(p);
            if (!has_port(plan, pin))
                continue;
            if (is_inout(plan)) {
                list.push_back({plan.name, pin, PORT_INOUT});
            } else if (plan.driven) {
                list.push_back({plan.name, pin, PORT_OUTPUT});
                if (!plan.enable_name.empty())
                    list.push_back({plan.enable_name, pin, PORT_ENABLE});
                if (!plan.in_name.empty())
                    list.push_back({plan.in_name, pin, PORT_READ_BACK});
            } else {
                list.push_back({plan.name, pin, PORT_INPUT});
            }
        }
        return list;
    }

    void write_ports(const std::vector<verilog_port>& list)
    {
        if (list.empty()) {
            text += ";\n";
            return;
        }
        size_t width = 0;
        for (const verilog_port& port : list)
            width = std::max(width, port.name.size() + 1);
        text += " (\n";
        for (size_t i = 0; i < list.size(); ++i) {
            const verilog_port& port = list[i];
            static const char* const DIRECTION[] = {"input  wire", "output wire", "output wire", "input  wire",
                                                    "inout  wire"};
            static const char* const WHAT[] = {"", "", ": 1 while driven", ": the level on the pin", ""};
            const pin_plan& plan = pins[static_cast<size_t>(port.pin)];
            bool is_register_output = port.role == PORT_OUTPUT && plan.register_name == port.name;
            std::string name = port.name + (i + 1 < list.size() ? "," : "");
            text += "    " + std::string(is_register_output ? "output reg " : DIRECTION[port.role]) + " " + name +
                    std::string(width - name.size(), ' ') + "  // pin " + std::to_string(port.pin) + WHAT[port.role] +
                    "\n";
        }
        text += ");\n";
    }

    // The registers that are no output, the shared reset and preset, and
    // every register's state at power-up.
    void write_registers()
    {
        std::string declared, started;
        for (size_t p = 1; p < pins.size(); ++p) {
            const pin_plan& plan = pins[p];
            if (!plan.has_register)
                continue;
            if (!plan.driven || is_inout(plan))
                declared += "    reg " + plan.register_name + ";  // pin " + std::to_string(p) + "'s register\n";
            started += "        " + plan.register_name + " = " + (level_after_reset(*plan.cell) ? "1'b1" : "1'b0") +
                       ";\n";
        }
        if (started.empty())
            return;
        text += declared;
        if (reset_used || preset_used) {
            text += (declared.empty() ? "" : "\n") +
                    std::string("    // The asynchronous reset and the synchronous preset of every register.\n");
            if (reset_used)
                text += "    wire " + reset_name + " = " +
                        render(or_of_rows({logic.reset_row}, false, "        ")) + ";\n";
            if (preset_used)
                text += "    wire " + preset_name + " = " +
                        render(or_of_rows({logic.preset_row}, true, "        ")) + ";\n";
        }
        if (!declared.empty() || reset_used || preset_used)
            text += "\n";
        // The level each pin shows while driven, with Q 0.
        text += "    // Every register starts at Q 0: an active-low pin shows 1.\n    initial begin\n" + started + "    end\n\n";
    }

    void write_register(const pin_plan& plan)
    {
        const cell_logic& cell = *plan.cell;
        text += "    always @(posedge " + clock_name + (reset_used ? " or posedge " + reset_name : "") + ")\n";
        std::string indent = "        ";
        if (reset_used || preset_used) {
            std::string keyword = "if";
            if (reset_used) {
                text += "        if (" + reset_name + ")\n            " + plan.register_name + " <= " +
                        (level_after_reset(cell) ? "1'b1" : "1'b0") + ";\n";
                keyword = "else if";
            }
            if (preset_used) {
                text += "        " + keyword + " (" + preset_name + ")\n            " + plan.register_name + " <= " +
                        (level_after_preset(cell) ? "1'b1" : "1'b0") + ";\n";
            }
            text += "        else\n";
            indent = "            ";
        }
        text += indent + plan.register_name + " <= " + render(cell_sum(cell, true, indent + "    ")) + ";\n";
    }

    void write_pin(int pin)
    {
        const pin_plan& plan = pins[static_cast<size_t>(pin)];
        const cell_logic& cell = *plan.cell;
        bool registered = is_register(cell);
        text += "    // pin " + std::to_string(pin) + ": " +
                (registered ? "a register" : "combinational") + ", " +
                ((cell.shown == ACTIVE_HIGH) != plan.complemented ? "active high" : "active low") + ", " +
                how_driven(plan) + "\n";
        if (registered && plan.has_register && !plan.complemented)
            write_register(plan);
        if (!plan.driven)
            return;
        if (registered && !plan.complemented && !is_inout(plan)) {
            // The register is the pin's output.
            if (!plan.enable_name.empty())
                text += "    assign " + plan.enable_name + " = " + render(enable_expression(cell)) + ";\n";
            return;
        }
        sum_text value;
        if (registered) {
            value.constant = false;
            value.expression = pins[static_cast<size_t>(cell.pin)].register_name;
        } else {
            value = cell_sum(cell, false, "        ");
        }
        if (plan.complemented)
            value = complement(value);
        if (is_inout(plan)) {
            text += "    assign " + plan.name + " = " +
                    (plan.always ? render(value) : parenthesized(enable_expression(cell)) + " ? " + render(value) +
                                                       " : 1'bz") +
                    ";\n";
            return;
        }
        text += "    assign " + plan.name + " = " + render(value) + ";\n";
        if (!plan.enable_name.empty())
            text += "    assign " + plan.enable_name + " = " + render(enable_expression(cell)) + ";\n";
    }

    void write_body()
    {
        write_registers();
        for (const cell_logic& cell : logic.cells) {
            for (int pin : {cell.pin, cell.complement_pin}) {
                if (pin == 0)
                    continue;
                const pin_plan& plan = pins[static_cast<size_t>(pin)];
                if (!plan.driven && !(plan.has_register && pin == cell.pin))
                    continue;
                write_pin(pin);
                text += "\n";
            }
        }
        text += "endmodule\n";
    }
};

}  // namespace

std::string module_name_of(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string write_verilog_module(const device_logic& logic, const verilog_request& request,
                                 verilog_module* module)
{
    writer out(logic, request);
    out.plan();
    verilog_scope scope;
    std::string module_name;
    std::string error = out.name_all(scope, &module_name);
    if (!error.empty())
        return error;
    module->ports = out.ports();
    out.write_header(module_name, scope);
    out.write_ports(module->ports);
    out.write_body();
    module->text = out.text;
    return "";
}

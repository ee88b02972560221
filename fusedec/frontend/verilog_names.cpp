// Legal and distinct Verilog names.
#include "fusedec/frontend/verilog_names.h"

#include <algorithm>
#include <cctype>
#include <iterator>

// The keywords of Verilog (IEEE 1364-2005) and SystemVerilog (IEEE
// 1800-2017), sorted.
static const char* const KEYWORDS[] = {
    "accept_on", "alias", "always", "always_comb", "always_ff", "always_latch", "and", "assert", "assign",
    "assume", "automatic", "before", "begin", "bind", "bins", "binsof", "bit", "break", "buf", "bufif0",
    "bufif1", "byte", "case", "casex", "casez", "cell", "chandle", "checker", "class", "clocking", "cmos",
    "config", "const", "constraint", "context", "continue", "cover", "covergroup", "coverpoint", "cross",
    "deassign", "default", "defparam", "design", "disable", "dist", "do", "edge", "else", "end", "endcase",
    "endchecker", "endclass", "endclocking", "endconfig", "endfunction", "endgenerate", "endgroup",
    "endinterface", "endmodule", "endpackage", "endprimitive", "endprogram", "endproperty", "endsequence",
    "endspecify", "endtable", "endtask", "enum", "event", "eventually", "expect", "export", "extends",
    "extern", "final", "first_match", "for", "force", "foreach", "forever", "fork", "forkjoin", "function",
    "generate", "genvar", "global", "highz0", "highz1", "if", "iff", "ifnone", "ignore_bins", "illegal_bins",
    "implements", "implies", "import", "incdir", "include", "initial", "inout", "input", "inside", "instance",
    "int", "integer", "interconnect", "interface", "intersect", "join", "join_any", "join_none", "large",
    "let", "liblist", "library", "local", "localparam", "logic", "longint", "macromodule", "matches",
    "medium", "modport", "module", "nand", "negedge", "nettype", "new", "nexttime", "nmos", "nor",
    "noshowcancelled", "not", "notif0", "notif1", "null", "or", "output", "package", "packed", "parameter",
    "pmos", "posedge", "primitive", "priority", "program", "property", "protected", "pull0", "pull1",
    "pulldown", "pullup", "pulsestyle_ondetect", "pulsestyle_onevent", "pure", "rand", "randc", "randcase",
    "randsequence", "rcmos", "real", "realtime", "ref", "reg", "reject_on", "release", "repeat", "restrict",
    "return", "rnmos", "rpmos", "rtran", "rtranif0", "rtranif1", "s_always", "s_eventually", "s_nexttime",
    "s_until", "s_until_with", "scalared", "sequence", "shortint", "shortreal", "showcancelled", "signed",
    "small", "soft", "solve", "specify", "specparam", "static", "string", "strong", "strong0", "strong1",
    "struct", "super", "supply0", "supply1", "sync_accept_on", "sync_reject_on", "table", "tagged", "task",
    "this", "throughout", "time", "timeprecision", "timeunit", "tran", "tranif0", "tranif1", "tri", "tri0",
    "tri1", "triand", "trior", "trireg", "type", "typedef", "union", "unique", "unique0", "unsigned", "until",
    "until_with", "untyped", "use", "uwire", "var", "vectored", "virtual", "void", "wait", "wait_order",
    "wand", "weak", "weak0", "weak1", "while", "wildcard", "wire", "with", "within", "wor", "xnor", "xor",
};

// The match is exact and case sensitive: "reg" is found, "Reg" and "REG" are not, so those pass as
// ordinary names.
bool is_verilog_keyword(const std::string& word)
{
    // The search halves the table, so KEYWORDS must stay in byte order, where "_" sorts after
    // digits and before lower-case letters ("join", "join_any"). A word added out of place could
    // be missed, or hide others. The lambda compares as std::string because comparing two char
    // pointers would compare addresses.
    return std::binary_search(std::begin(KEYWORDS), std::end(KEYWORDS), word,
                              [](const std::string& a, const std::string& b) { return a < b; });
}

static bool is_name_char(char c)
{
    // The cast matters because std::isalnum is undefined for a negative value other than EOF,
    // which a plain char above 127 can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Depends on wanted alone, so two different names can come out the same: "A-B" and "A+B" both give
// "A_B". Keeping them apart is left to verilog_scope::take.
legal_name make_legal_name(const std::string& wanted)
{
    legal_name legal;
    for (char c : wanted)
        legal.name += is_name_char(c) ? c : '_';
    // Compared before any "_" is added, while both strings have the same length, so a difference
    // here means a character was replaced.
    if (legal.name != wanted)
        legal.why = "a Verilog name holds only letters, digits and _";
    auto add_why = [&](const std::string& why) { legal.why += (legal.why.empty() ? "" : "; ") + why; };
    // An empty name takes this branch too and becomes "_". One branch is enough: no keyword starts
    // with a digit, and no keyword ends in "_", so neither fix can produce another keyword.
    if (legal.name.empty() || std::isdigit(static_cast<unsigned char>(legal.name[0]))) {
        legal.name.insert(0, "_");
        add_why("a Verilog name begins with a letter or _");
    } else if (is_verilog_keyword(legal.name)) {
        // The reason is written before the "_" goes on, so it quotes the keyword "reg" and not
        // "reg_".
        add_why(legal.name + " is a Verilog keyword");
        legal.name += '_';
    }
    return legal;
}

// Each call gives out a new name, even for a wanted name seen before, so the caller must keep the
// result.
std::string verilog_scope::take(const std::string& wanted, const std::string& what)
{
    legal_name legal = make_legal_name(wanted);
    std::string name = legal.name;
    std::string why = legal.why;
    if (taken_.count(name)) {
        int n = 2;
        // With A and A_2 taken, a third "A" tries A_2, then gets A_3.
        while (taken_.count(legal.name + "_" + std::to_string(n)))
            ++n;
        name = legal.name + "_" + std::to_string(n);
        why += (why.empty() ? "" : "; ") + legal.name + " is taken";
    }
    // The final name is stored, suffix included, so a later signal really called "A_2" clashes and
    // becomes A_2_2.
    taken_.insert(name);
    if (name != wanted)
        notes_.push_back(what + ": " + wanted + " is " + name + " (" + why + ")");
    return name;
}

// Names for a Verilog module: a board's signal names, file names and the
// names the module adds, made legal Verilog identifiers and kept apart.
//
// A name is made legal by replacing every character but letters, digits and
// "_" with "_", putting "_" before a leading digit, and putting "_" after a
// keyword of Verilog or SystemVerilog (which many tools read .v files as).
// Names are kept apart in the order they are given: the first keeps its
// name, a later one that would clash takes the first free of NAME_2,
// NAME_3, ... Each change is kept as a note for the module's comments.
#pragma once

#include <set>
#include <string>
#include <vector>

// The longest identifier every Verilog tool must accept.
constexpr size_t MAX_VERILOG_NAME = 1024;

// The name made legal, and why it changed when it did ("" when it did not):
// "a Verilog name begins with a letter or _", "reg is a Verilog keyword",
// "a Verilog name holds only letters, digits and _".
struct legal_name {
    std::string name;
    std::string why;
};
legal_name make_legal_name(const std::string& wanted);

// Whether word is a keyword of Verilog or SystemVerilog.
bool is_verilog_keyword(const std::string& word);

// The names of one module's scope, given out in order.
class verilog_scope {
public:
    // The name for what wanted names (made legal, then kept apart from
    // every name given before); what says what it is for the note, as
    // "pin 5" or "pin 17's enable". A changed name adds a note.
    std::string take(const std::string& wanted, const std::string& what);

    // "pin 5: 1A is _1A (a Verilog name begins with a letter or _)", one for
    // each name that changed, in order.
    const std::vector<std::string>& notes() const { return notes_; }

private:
    std::set<std::string> taken_;
    std::vector<std::string> notes_;
};

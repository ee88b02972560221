// Sums of products over up to 64 two-valued variables, and the one exact
// question the proof of equivalence asks of them: is there a state in which
// all of a list of functions hold, and which is the first such state?
//
// A variable is a bit number, 0 to 63. A cube is a product of literals: the
// variables whose bit is set in `ones` must be 1, those set in `zeros` 0;
// with no literal it holds in every state, and a variable in both masks
// makes it hold in none. A cover is the OR of its cubes (none: never true).
// A parity function is the XOR of its covers, complemented when `inverted`:
// an output through its polarity, an XOR register, and the difference of two
// functions (their covers together, their inversions XORed) are all of this
// form, and so are the constants (no cover).
//
// The answers are exact: covers are split on variables (Shannon) only where
// a cheaper exact test (an intersection of cubes, a single-cube containment,
// the tautology test of the unate recursive paradigm) cannot answer, so
// functions built from the same rows are answered without enumerating their
// states.
#pragma once

#include <cstdint>
#include <vector>

namespace fusekit::devices {

struct cube {
    uint64_t ones = 0;   // variables that must be 1
    uint64_t zeros = 0;  // variables that must be 0
};
bool operator==(const cube& a, const cube& b);
bool operator<(const cube& a, const cube& b);

using cover = std::vector<cube>;

struct parity_function {
    std::vector<cover> covers;
    bool inverted = false;
};

bool operator==(const parity_function& a, const parity_function& b);

// f in a form that functions built alike from the same rows share: constant
// covers folded into the inversion, covers that appear twice cancelled, each
// cover without empty cubes or cubes another contains, in sorted order. Two
// functions of the same form are equal; equal functions may have two forms.
parity_function normal_form(parity_function f);

// The constant functions, and one variable's literal as a function.
parity_function constant_function(bool value);
parity_function literal_function(int variable, bool value);

// The function that holds where f and g differ.
parity_function difference_of(const parity_function& f, const parity_function& g);

// The complement of f.
parity_function complement_of(parity_function f);

// Whether f holds in every state.
bool tautology(const cover& f);

// Whether some state makes every one of the functions hold.
bool satisfiable(const std::vector<parity_function>& all);

// The variables any of the functions' cubes name, as a mask.
uint64_t support_of(const std::vector<parity_function>& all);

// The first state, over the variables of `variables`, in which every one of
// the functions holds: the states are ordered as binary numbers whose most
// significant digit is the lowest variable (0 before 1), so the first state
// is the one that sets the lowest variables to 0 wherever it can. False
// when there is none. The variables must include every variable the
// functions name; *values gets the levels (a bit set: 1).
bool first_state(const std::vector<parity_function>& all, uint64_t variables, uint64_t* values);

// The value of f in the state whose levels are values.
bool value_in(const parity_function& f, uint64_t values);

}  // namespace fusekit::devices

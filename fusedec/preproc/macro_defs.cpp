// #define and #undef: parsing a definition into a macro record with its body
// in stored form, entering it under the redefinition rule, removing it, and
// the two ways others read the table (the definedness test and the walk).
#include "fusedec/preproc/macro_defs.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "fusedec/floor/grow_buffer.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/macrotab/macro_table.h"
#include "fusedec/preproc/text_helpers.h"

const char empty_text[1] = "";

macro_callback walk_callback = nullptr;

macro_def::macro_def(char* name, char* body_text, int16_t params, const char** slots)
    : tree_node(&macro_table, name), body(body_text), param_count(params), arg_slots(slots)
{
}

macro_def::~macro_def() = default;

macro_def* new_macro_def(const char* name, size_t name_length, const char* body, size_t body_size,
                         int16_t param_count)
{
    // One block a definition: the record, then its name, its slots and its
    // body. A lookup reads the record's first fields and compares the name,
    // then the expansion reads the slots and the body: all of them close
    // together, in as few cache lines as they fit, which in a large table
    // read in no order are each a miss. The arena adds no header and no
    // rounding beyond a pointer's alignment, and lays the records of a
    // header one after the other.
    const size_t slot_count = param_count > 0 ? static_cast<size_t>(param_count) : 1;
    const size_t slots_size = slot_count * sizeof(const char*);
    const size_t name_size = (name_length + sizeof(const char*)) / sizeof(const char*) * sizeof(const char*);
    const size_t block_size = sizeof(macro_def) + name_size + slots_size + body_size;
    char* block = static_cast<char*>(record_arena::take(block_size));
    char* key = block + sizeof(macro_def);
    std::memcpy(key, name, name_length);
    key[name_length] = '\0';
    // The slots keep the alignment of a pointer: the name's room is rounded up.
    const char** slots = reinterpret_cast<const char**>(key + name_size);
    // Most records have one slot: set it without a call to fill an array.
    slots[0] = nullptr;
    for (size_t i = 1; i < slot_count; ++i)
        slots[i] = nullptr;
    char* stored_body = reinterpret_cast<char*>(slots + slot_count);
    std::memcpy(stored_body, body, body_size);
    return ::new (block) macro_def(key, stored_body, param_count, slots);
}

static size_t word_length(const char* text)
{
    size_t length = 0;
    while (is_ident_char(text[length]))
        ++length;
    return length;
}

namespace {

// The parameter names of a definition, while its body is converted: the list
// between the brackets with its blanks removed, cut at the commas. Only the
// first count names are set: most definitions have none, and clearing the
// whole array cost as much as storing a short body.
struct param_list {
    char* text = nullptr;  // the names, each ended by a NUL byte
    const char* names[MAX_PARAMS];
    int16_t count = 0;

    ~param_list() { std::free(text); }

    // The number (from 1) of the first parameter named exactly word, else 0.
    int16_t find(const char* word, size_t length) const
    {
        for (int16_t k = 0; k < count; ++k)
            if (std::strncmp(names[k], word, length) == 0 && names[k][length] == '\0')
                return static_cast<int16_t>(k + 1);
        return 0;
    }
};

}  // namespace

// Fills params from the list that runs from open (a '(') to close (its ')').
static void split_params(const char* open, const char* close, param_list* params)
{
    params->text = check_mem(static_cast<char*>(std::malloc(close - open)));
    char* out = params->text;
    params->names[params->count++] = out;
    for (const char* p = open + 1; p < close; ++p) {
        if (*p == ',') {
            *out++ = '\0';
            params->names[params->count++] = out;
        } else if (!is_blank(*p)) {
            *out++ = *p;
        }
    }
    *out = '\0';
}

// Where a stored body is built before it is copied into its record; kept
// from one definition to the next and grown to the longest definition text,
// so no heap text is taken for the whole text and shrunk.
static grow_buffer<char> body_buffer;

// Converts the definition text into the stored form of a body, in
// body_buffer. Returns its size with the terminator.
static size_t store_body(const char* text, const param_list& params)
{
    // The stored form is never longer than the text.
    body_buffer.reserve(std::strlen(text) + 1);
    char* const body = body_buffer.items;
    char* out = body;
    const char* p = text;
    while (*p) {
        if (*p == '"' || *p == '\'') {
            // Nothing inside a literal is a parameter.
            const size_t length = static_cast<uint16_t>(quoted_len(p));
            std::memcpy(out, p, length);
            out += length;
            p += length;
        } else if (p[0] == '#' && p[1] == '#') {
            // The pasting operator only goes: it joins what touches it.
            p += 2;
        } else if (is_blank(*p)) {
            while (is_blank(*p))
                ++p;
            if (*p)
                *out++ = ' ';
        } else if (is_ident_char(*p)) {
            const size_t length = word_length(p);
            const int16_t param = params.find(p, length);
            if (param) {
                *out++ = static_cast<char>(param);
            } else {
                std::memcpy(out, p, length);
                out += length;
            }
            p += length;
        } else {
            *out++ = *p++;
        }
    }
    *out = '\0';
    return static_cast<size_t>(out - body) + 1;
}

static void enter_macro(macro_def* record);  // below: the redefinition rule

void define_macro(char* operand)
{
    const size_t name_length = word_length(operand);
    const char* rest = operand + name_length;

    param_list params;
    int16_t param_count = 0;
    if (*rest == '(') {
        const char* close = std::strchr(rest, ')');
        if (!close) {
            report_msg(SEV_ERROR, ") expected");
            return;
        }
        int commas = 0;
        for (const char* p = rest; p < close; ++p)
            commas += *p == ',';
        // A parameter past the 31st would have no marker byte of its own.
        if (commas >= MAX_PARAMS) {
            report_msg(SEV_ERROR, "Too many parameters in 'define'");
            return;
        }
        split_params(rest, close, &params);
        param_count = params.count;
        rest = close + 1;
    }
    skip_blanks(&rest);

    const size_t body_size = store_body(rest, params);
    enter_macro(new_macro_def(operand, name_length, body_buffer.items, body_size, param_count));
}

// Enters a complete record that is not in the table, taking ownership of it.
// A record identical to an existing one (same parameter count, same stored
// body) is dropped silently; a different one replaces it with the warning
// "Redefinition of '%s' is not identical".
static void enter_macro(macro_def* record)
{
    if (insert(record, false) == 0)
        return;
    const macro_def* existing = static_cast<const macro_def*>(*find_link(&macro_table, record->key));
    if (existing->param_count == record->param_count && std::strcmp(existing->body, record->body) == 0) {
        delete record;
        return;
    }
    insert(record, true);
    report_msg(SEV_WARNING, "Redefinition of '%s' is not identical", record->key);
}

void undef_macro(char* operand)
{
    operand[word_length(operand)] = '\0';
    tree_node** link = find_link(&macro_table, operand);
    if (*link)
        delete *link;
}

const char* pp_defined(const char* text)
{
    char name[LOOKUP_LENGTH + 1];
    std::strncpy(name, text, LOOKUP_LENGTH);
    name[LOOKUP_LENGTH] = '\0';
    // The name is the first piece delimited by spaces and tabs.
    char* start = name;
    while (*start == ' ' || *start == '\t')
        ++start;
    char* end = start;
    while (*end && *end != ' ' && *end != '\t')
        ++end;
    if (end == start)
        return nullptr;
    *end = '\0';
    const tree_node* found = *find_link(&macro_table, start);
    return found ? static_cast<const macro_def*>(found)->body : nullptr;
}

// The visit of the walk: hands one record to walk_callback and answers 0.
static int16_t visit_macro(tree_node* node)
{
    const macro_def* record = static_cast<const macro_def*>(node);
    walk_callback(record->key, record->body, record->param_count);
    return 0;
}

void pp_for_each_macro(macro_callback callback)
{
    // Saved and put back, so that a walk may run inside another's callback.
    const macro_callback outer = walk_callback;
    walk_callback = callback;
    walk(&macro_table, visit_macro);
    walk_callback = outer;
}

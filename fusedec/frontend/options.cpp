// The table of fusedec's options and the loop that reads them.
#include "fusedec/frontend/options.h"

#include <cstring>

namespace {

struct option_row {
    const char* word;        // "--device"
    const char* value_name;  // "<name>" for "--device=<name>"; null for a word alone
    bool ends_options;       // the words after it are not looked at
    void (*take)(fusedec_options* options, const char* value);
};

const option_row OPTIONS[] = {
    {"--device", "<name>", false, [](fusedec_options* options, const char* value) { options->device = value; }},
    {"--rom", "<wiring>", false, [](fusedec_options* options, const char* value) { options->rom = value; }},
    {"--rom-low", "<image>", false, [](fusedec_options* options, const char* value) { options->rom_low = value; }},
    {"--help", nullptr, true, [](fusedec_options* options, const char*) { options->help = true; }},
    {"--version", nullptr, true, [](fusedec_options* options, const char*) { options->version = true; }},
    {"--verilog", nullptr, false, [](fusedec_options* options, const char*) { options->verilog = true; }},
    {"--verilog-inout", nullptr, false,
     [](fusedec_options* options, const char*) { options->verilog = options->verilog_inout = true; }},
};

bool is_option_word(const char* word)
{
    return word[0] == '-' && word[1] == '-';
}

// The row whose word the given word is, alone or before "=", or null.
const option_row* row_of(const char* word)
{
    size_t length = std::strcspn(word, "=");
    for (const option_row& row : OPTIONS)
        if (std::strlen(row.word) == length && std::strncmp(word, row.word, length) == 0)
            return &row;
    return nullptr;
}

}  // namespace

int read_options(int count, char* const* words, fusedec_options* options, std::string* problem)
{
    int next = 0;
    while (next < count && is_option_word(words[next])) {
        const char* word = words[next++];
        const option_row* row = row_of(word);
        const char* equals = std::strchr(word, '=');
        if (!row) {
            *problem = std::string("Unknown option ") + word;
            return -1;
        }
        if (row->value_name && !equals) {
            *problem = std::string("Option ") + row->word + " needs a value: " + row->word + "=" + row->value_name;
            return -1;
        }
        if (!row->value_name && equals) {
            *problem = std::string("Option ") + row->word + " takes no value";
            return -1;
        }
        row->take(options, equals ? equals + 1 : nullptr);
        if (row->ends_options)
            break;
    }
    return next;
}

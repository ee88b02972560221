// Fuzz target: expand_line after arbitrary definitions. The first byte picks
// the mode (bit 0: #if mode) and the capacity (bit 1: 255, as for an #include
// operand, else 1023, as for a line); the rest is split into lines. Every line
// but the last is the operand of a #define, or of an #undef when it begins
// with '~'; the last line is the text expanded.
//
// Besides the sanitizers' checks, the target checks what the expansion
// promises: the output fits the capacity, every macro is idle afterwards, and
// a second expansion of the same text gives the same text and result.
#include <cstring>
#include <string>
#include <vector>

#include "fusedec/macrotab/macro_table.h"
#include "fusedec/preproc/macro_defs.h"
#include "fusedec/preproc/macro_expand.h"
#include "fuzz/fuzz_support.h"

namespace {

int16_t check_idle(tree_node* node)
{
    if (static_cast<macro_def*>(node)->arg_slots[0])
        property_failed("a macro is still busy after the expansion");
    return 0;
}

std::vector<std::string> split_lines(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(static_cast<char>(data[i]));
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    prepare_scratch_dir("expand", argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const in_scratch_dir cwd;
    if (size == 0)
        return 0;
    const int16_t if_mode = data[0] & 1;
    const int16_t capacity = (data[0] & 2) ? INCLUDE_OPERAND_CAPACITY : LINE_CAPACITY;
    std::vector<std::string> lines = split_lines(data + 1, size - 1);

    clear_macro_table();
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string& operand = lines[i];
        if (!operand.empty() && operand[0] == '~')
            undef_macro(&operand[1]);
        else
            define_macro(&operand[0]);
    }

    const std::string& text = lines.back();
    std::vector<char> first(capacity, 'x');
    const int16_t first_result = expand_line(first.data(), capacity, text.c_str(), if_mode);
    if (first_result != 0 && first_result != 1)
        property_failed("a result other than 0 and 1");
    if (std::strlen(first.data()) > static_cast<size_t>(capacity - 1))
        property_failed("an output longer than capacity - 1");
    walk(&macro_table, check_idle);

    std::vector<char> second(capacity, 'y');
    const int16_t second_result = expand_line(second.data(), capacity, text.c_str(), if_mode);
    if (second_result != first_result || std::strcmp(first.data(), second.data()) != 0)
        property_failed("a second expansion of the same text differs");

    clear_macro_table();
    return 0;
}

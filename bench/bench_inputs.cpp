// The generators of benchmark inputs. Names that must not come in ascending
// order are scrambled by multiplying their index with an odd constant modulo
// 2^32, which keeps them distinct; the register map is shuffled with a fixed
// seed. So the same call always gives the same bytes.
#include "bench/bench_inputs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdarg>
#include <cstring>
#include <random>

#include "fusedec/floor/compiler.h"

namespace {

// printf into a std::string; the generators' lines are short.
PRINTF_LIKE(2, 3) void append(std::string* text, const char* format, ...)
{
    // One call can add at most 1,099 characters, since a longer line is cut to fit this buffer.
    // Lines whose length the caller chooses are built by filled_line and added as strings instead.
    char line[1100];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, even when it had to cut it. The
    // minimum limits that to the characters really stored, so that append does not read past the
    // buffer.
    text->append(line, static_cast<size_t>(std::min<int>(length, sizeof line - 1)));
}

// count copies of line, each ended by a line feed.
void append_lines(std::string* text, const std::string& line, size_t count)
{
    text->reserve(text->size() + count * (line.size() + 1));
    for (size_t i = 0; i < count; ++i) {
        *text += line;
        *text += '\n';
    }
}

// A distinct 8-digit hexadecimal tag for each index, in no useful order.
unsigned scrambled(size_t index)
{
    // The index is narrowed to 32 bits first, so the product wraps modulo 2^32. Indexes 0, 1 and 2
    // give 00000000, 9E3779B1 and 3C6EF362.
    return static_cast<unsigned>(static_cast<uint32_t>(index) * 2654435761u);
}

size_t count_lines(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The macros argument is the caller's promise. The check run in bench_support.cpp compares it with
// the number fusedec really holds and refuses to time a header that differs, so a change to a
// generator's text must keep its count in step.
generated_header finish(std::string text, size_t macros)
{
    generated_header header;
    // Counted before the next line moves the text away.
    header.lines = count_lines(text);
    header.text = std::move(text);
    header.macros = macros;
    return header;
}

}  // namespace

std::vector<std::string> register_names(size_t count)
{
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char name[40];
        // Index 1234 becomes BLOCK0012_REG34_FIELD. The zero padding makes byte order equal index
        // order as long as i / 100 has at most four digits, that is for up to 1,000,000 names.
        std::snprintf(name, sizeof name, "BLOCK%04zu_REG%02zu_FIELD", i / 100, i % 100);
        names.push_back(name);
    }
    return names;
}

// The body of the i-th definition of a register map.
static void append_register_define(std::string* text, const std::string& name, size_t i)
{
    // Indexes 0, 8, 16 and so on get the values 1, 2, 3 up to 16, then 1 again from index 128. The
    // others get an address four bytes apart per index, so index 1 gives 0x40000004.
    if (i % 8 == 0)
        append(text, "#define %s %zu\n", name.c_str(), i / 8 % 16 + 1);
    else
        append(text, "#define %s 0x%08X\n", name.c_str(), 0x40000000u + 4u * static_cast<unsigned>(i));
}

// The indexes 0 to count - 1 in the given order of their names.
static std::vector<size_t> define_order(size_t count, name_order order)
{
    constexpr size_t BLOCK = 1000;
    std::vector<size_t> indexes(count);
    for (size_t i = 0; i < count; ++i)
        indexes[i] = i;
    // Seeded afresh in each call, so two calls with the same count and order return the same
    // permutation.
    std::mt19937 random(20240607u);
    switch (order) {
    case name_order::shuffled:
        std::shuffle(indexes.begin(), indexes.end(), random);
        break;
    case name_order::descending:
        std::reverse(indexes.begin(), indexes.end());
        break;
    case name_order::sorted_blocks: {
        // Rounded up, so that a last partial block counts too: 2,500 names make 3 blocks. Should
        // they be shuffled to 2, 0, 1, the indexes run 2000 to 2499, 0 to 999, 1000 to 1999; the
        // minimum with count ends the partial block early.
        std::vector<size_t> blocks((count + BLOCK - 1) / BLOCK);
        for (size_t b = 0; b < blocks.size(); ++b)
            blocks[b] = b;
        std::shuffle(blocks.begin(), blocks.end(), random);
        indexes.clear();
        for (size_t b : blocks)
            for (size_t i = b * BLOCK; i < std::min(count, (b + 1) * BLOCK); ++i)
                indexes.push_back(i);
        break;
    }
    // Both keep the indexes as they are. For interleaved, object_defines has already made names
    // that alternate from one index to the next.
    case name_order::ascending:
    case name_order::interleaved:
        break;
    }
    return indexes;
}

generated_header object_defines(size_t count, name_order order)
{
    std::vector<std::string> names;
    if (order == name_order::interleaved) {
        // PIN_0, REG_0, PIN_1, REG_1, ...: each run ascends on its own.
        for (size_t i = 0; i < count; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "%s_%06zu", i % 2 ? "REG" : "PIN", i / 2);
            names.push_back(name);
        }
    } else {
        names = register_names(count);
    }
    std::string text;
    text.reserve(count * 48);
    // The index selects both the name and the value, so a name has the same value in every order
    // and only the place of its line changes.
    for (size_t i : define_order(count, order))
        append_register_define(&text, names[i], i);
    return finish(std::move(text), count);
}

generated_header defines_then_ifdefs(size_t count)
{
    const std::vector<std::string> names = register_names(count);
    std::string text;
    text.reserve(count * 80);
    for (size_t i = 0; i < count; ++i)
        append_register_define(&text, names[i], i);
    for (const std::string& name : names)
        append(&text, "#ifdef %s\n#endif\n", name.c_str());
    return finish(std::move(text), count);
}

generated_header defines_then_uses(size_t count)
{
    const std::vector<std::string> names = register_names(count);
    std::string text;
    text.reserve(count * 100);
    for (size_t i : define_order(count, name_order::shuffled))
        append_register_define(&text, names[i], i);
    // This call returns the very order the definitions were written in. The second shuffle, with
    // another seed, is what makes the uses come in a different one.
    std::vector<size_t> uses = define_order(count, name_order::shuffled);
    std::shuffle(uses.begin(), uses.end(), std::mt19937(20240609u));
    for (size_t n = 0; n < count; ++n) {
        const char* name = names[uses[n]].c_str();
        // The form follows the position n and not the name's index, so the three forms take strict
        // turns. The conditional groups are empty, so their outcome cannot change the macro count.
        switch (n % 3) {
        case 0: append(&text, "#ifdef %s\n#endif\n", name); break;
        case 1: append(&text, "#if defined(%s) && %s\n#endif\n", name, name); break;
        default: append(&text, "value = %s;\n", name); break;
        }
    }
    return finish(std::move(text), count);
}

generated_header function_macro_calls(size_t count)
{
    std::string text =
        "#define BIT(n) (1 << (n))\n"
        "#define MASK(w) (BIT(w) - 1)\n"
        "#define FIELD(v, s, w) (((v) & MASK(w)) << (s))\n"
        "#define GET(r, s, w) (((r) >> (s)) & MASK(w))\n"
        "#define CTRL_BASE 0x40\n";
    // The five macros defined in the text above; each line of case 1 adds one more, so a count of
    // 4 gives 6.
    size_t macros = 5;
    for (size_t i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0:
            append(&text, "ctrl_%zu = FIELD(%zu, 3, 4) | BIT(7) | GET(CTRL_BASE, 2, 3);\n", i, i % 16);
            break;
        case 1:
            append(&text, "#define CFG_%08X FIELD(%zu, 8, 8) | BIT(%zu)\n", scrambled(i), i % 256, i % 16);
            ++macros;
            break;
        case 2:
            // Always true: FIELD(1, 4, 2) is (1 & 3) << 4, which is 16, whatever the GET on the
            // left gives. The ok_ line is therefore never skipped.
            append(&text, "#if GET(%zu, 2, 3) > BIT(1) || FIELD(1, 4, 2) == 16\n", i % 64);
            append(&text, "ok_%zu = GET(FIELD(%zu, 4, 4), 4, 4) + MASK(3);\n", i, i % 16);
            text += "#endif\n";
            break;
        default:
            append(&text, "value_%zu = GET(FIELD(%zu, 4, 4), 4, 4) + MASK(3) * BIT(2);\n", i, i % 16);
            break;
        }
    }
    return finish(std::move(text), macros);
}

generated_header if_expressions(size_t count)
{
    std::string text =
        "#define LEVEL 3\n"
        "#define WIDTH 16\n"
        "#define FEATURE_A\n";
    for (size_t i = 0; i < count; ++i) {
        // FEATURE_B is never defined, so the last operand makes every #if true, also where the
        // arithmetic fails: i = 2 gives 2 * 3 + 4 = 10, i = 3 gives 13. All four branches define
        // the same name, so a group adds exactly one macro.
        append(&text, "#if (%zu %% 7) * LEVEL + (WIDTH >> 2) > 12 && defined(FEATURE_A) || !defined FEATURE_B\n", i);
        append(&text, "#define IFX_%08X 1\n", scrambled(i));
        append(&text, "#elif ((%zu & 3) ^ 1) | 'AB' != 131 || -1 < 0 && 0x%zx <= 077\n", i, i);
        append(&text, "#define IFX_%08X 2\n", scrambled(i));
        append(&text, "#elif defined(LEVEL) && LEVEL - 1 == 2 && ~0 == 0xFFFF\n");
        append(&text, "#define IFX_%08X 3\n", scrambled(i));
        text += "#else\n";
        append(&text, "#define IFX_%08X 4\n", scrambled(i));
        text += "#endif\n";
        append(&text, "#ifdef FEATURE_A\n#ifndef FEATURE_B\nfeature_%zu = 1;\n#endif\n#endif\n", i);
    }
    return finish(std::move(text), 3 + count);
}

generated_header deep_active_nesting(size_t count)
{
    std::string text = "#define NEST 1\n";
    for (size_t i = 0; i < count; ++i) {
        for (int level = 0; level < 32; ++level) {
            // All three conditions hold, as NEST is 1 and NOT_DEFINED is never defined. The
            // innermost definition is thus active and counts. The loop of #endif lines below must
            // run for the same number of levels.
            switch (level % 3) {
            case 0: text += "#if NEST\n"; break;
            case 1: text += "#ifdef NEST\n"; break;
            default: text += "#ifndef NOT_DEFINED\n"; break;
            }
        }
        append(&text, "#define DEEP_%08X 1\n", scrambled(i));
        for (int level = 0; level < 32; ++level)
            text += "#endif\n";
    }
    return finish(std::move(text), 1 + count);
}

generated_header deep_skipped_nesting(size_t count)
{
    std::string text = "#if 0\n";
    for (size_t i = 0; i < count; ++i) {
        append(&text, "#ifdef SKIPPED_%zu\n", i);
        text += "skipped text\n";
        // After an even level the next #ifdef lies in the #else group, after an odd one in the
        // #ifdef group. The outer #if 0 keeps both kinds skipped.
        if (i % 2 == 0)
            text += "#else\n";
    }
    for (size_t i = 0; i < count; ++i)
        text += "#endif\n";
    // The first #endif closes the #if 0. AFTER_SKIP is the only macro defined, so the count of 1
    // also shows that the reader matched every nested #endif: had it lost track, the definition
    // would have been skipped.
    text += "#endif\n#define AFTER_SKIP 1\n";
    return finish(std::move(text), 1);
}

generated_header wide_elif_chain(size_t count)
{
    std::string text;
    // SEL equals count, so every comparison before the last branch fails. With a count of 0 the
    // #if itself is true, and there are still two macros, SEL and CHOSEN.
    append(&text, "#define SEL %zu\n", count);
    text += "#if SEL == 0\n#define CHOSEN 0\n";
    for (size_t i = 1; i <= count; ++i)
        append(&text, "#elif SEL == %zu\n#define CHOSEN %zu\n", i, i);
    text += "#endif\n";
    return finish(std::move(text), 2);
}

// Repeats piece, then completes the line with tail and pads it with blanks
// to length characters, or less when the pieces already take the room.
static std::string filled_line(const std::string& piece, const std::string& tail, size_t length)
{
    std::string line;
    // Room for the tail is kept free before each piece is added. With the 19 characters of the ADD
    // piece, the tail "0;" and a length of 100, five pieces make 95, the tail 97, and three blanks
    // follow. The piece must not be empty, or the loop would not end.
    while (line.size() + piece.size() + tail.size() <= length)
        line += piece;
    line += tail;
    if (line.size() < length)
        line.append(length - line.size(), ' ');
    return line;
}

generated_header commented_lines(size_t count, size_t length)
{
    // Each piece carries a nested comment and a literal that looks like one.
    const std::string line =
        filled_line("value /* a /* nested */ comment */ + \"s/*x*/\" * ", "1; // tail", length);
    std::string text;
    append_lines(&text, line, count);
    return finish(std::move(text), 0);
}

generated_header macro_call_lines(size_t count, size_t length)
{
    // The expansion is shorter than the call, so every line fits the output.
    const std::string line = filled_line("ADD(left, right) + ", "0;", length);
    std::string text = "#define ADD(a, b) a+b\n";
    append_lines(&text, line, count);
    return finish(std::move(text), 1);
}

generated_header long_if_lines(size_t count, size_t length)
{
    // The "#if " written before each line counts towards the length. The subtraction is unsigned,
    // so length must be at least 4.
    const std::string line =
        filled_line("(4 & 5) * 3 - 2 + ", "1", length - std::strlen("#if "));
    std::string text;
    text.reserve(count * (line.size() + 16));
    for (size_t i = 0; i < count; ++i) {
        text += "#if ";
        text += line;
        text += "\n#endif\n";
    }
    return finish(std::move(text), 0);
}

generated_header continued_definitions(size_t count)
{
    std::string text;
    // Each definition holds four backslash-newline pairs and a final line feed, so finish counts
    // five lines for one macro.
    for (size_t i = 0; i < count; ++i)
        append(&text, "#define CONT_%08X 1 + \\\n    2 + \\\n    3 + \\\n    4 + \\\n    5\n", scrambled(i));
    return finish(std::move(text), count);
}

generated_header macro_chain(size_t count)
{
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::mt19937 random(20240608u);
    std::shuffle(order.begin(), order.end(), random);
    std::string text;
    for (size_t i : order) {
        // The last link ends the chain with 1. For a count of 3, LINK_00000000 names
        // LINK_9E3779B1, that names LINK_3C6EF362, and that is 1.
        if (i + 1 < count)
            append(&text, "#define LINK_%08X LINK_%08X\n", scrambled(i), scrambled(i + 1));
        else
            append(&text, "#define LINK_%08X 1\n", scrambled(i));
    }
    // Index 0 is the head of the chain wherever its definition landed, so expanding it passes
    // through all count macros. It must come after the definitions.
    append(&text, "LINK_%08X\n", scrambled(0));
    return finish(std::move(text), count);
}

generated_header short_macro_chain(size_t count, name_order order)
{
    std::string text;
    // Interleaved gives the same text as ascending here, since define_order leaves the indexes
    // alone for both.
    for (size_t i : define_order(count, order)) {
        if (i + 1 < count)
            append(&text, "#define C%zu C%zu\n", i, i + 1);
        else
            append(&text, "#define C%zu 1\n", i);
    }
    // An empty chain has no C0 to expand, so its text stays empty.
    if (count > 0)
        text += "C0\n";
    return finish(std::move(text), count);
}

std::vector<std::pair<std::string, std::string>> include_chain(size_t defines_per_file, size_t* macros)
{
    constexpr int FILES = 17;
    std::vector<std::pair<std::string, std::string>> files;
    // Runs on through all the files, so no tag repeats between them and the total is 17 times
    // defines_per_file.
    size_t index = 0;
    for (int file = 0; file < FILES; ++file) {
        std::string text;
        // The include stands in the middle: with 4 definitions, two come before it and two after,
        // so each outer file has to be resumed once the nested one is read. With 1 definition the
        // include comes first.
        const size_t before = defines_per_file / 2;
        for (size_t i = 0; i < defines_per_file; ++i) {
            if (i == before && file + 1 < FILES)
                append(&text, "#include \"chain%d.h\"\n", file + 1);
            append(&text, "#define INC_%08X %zu\n", scrambled(index++), i % 16 + 1);
        }
        // Without definitions the loop above never runs, so the include is written here to keep
        // the chain whole.
        if (defines_per_file == 0 && file + 1 < FILES)
            append(&text, "#include \"chain%d.h\"\n", file + 1);
        char name[16];
        std::snprintf(name, sizeof name, "chain%d.h", file);
        // The name must match the one in the #include line of the file before. The top file has to
        // stay first, because the check run reads the front of the list.
        files.emplace_back(name, std::move(text));
    }
    *macros = index;
    return files;
}

std::string dense_fuse_map()
{
    std::string map(2048, '\0');
    for (int output = 0; output < 8; ++output)
        for (int term = 0; term < 8; ++term)
            for (int input = 0; input < 16; ++input) {
                // Each input has two neighbouring bytes, one per form, and exactly one is set.
                // Output 1, term 2, input 3 has an even sum and sets byte 256 + 64 + 6 = 326;
                // input 4 has an odd one and sets 256 + 64 + 8 + 1 = 329. The highest byte reached
                // is 2047.
                const int complement = (output + term + input) % 2;
                map[static_cast<size_t>(output * 256 + term * 32 + 2 * input + complement)] = 1;
            }
    return map;
}

bool write_file(const std::string& name, const std::string& text)
{
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the condition, so the file is closed even after a short write. Its
    // result matters too, since buffered data may only reach the disk, or fail to, at that point.
    return std::fclose(file) == 0 && written;
}

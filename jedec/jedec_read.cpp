// The JEDEC reader. The text is taken in two passes: the frame and the fields
// are read first, in file order, and only then are the L fields laid over
// the fuse list, since the fuse count they must fit may come after them.
#include "jedec/jedec_read.h"

#include <cstdio>

#include "jedec/jedec_checksums.h"
#include "jedec/text_walk.h"

namespace {

constexpr char FIELD_END = '*';
// Numbers in fields are read up to this many digits; a longer one is larger
// than any fuse count or fuse number and is held at this value.
constexpr long NUMBER_CEILING = 100000000;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

int hex_value(char c)
{
    if (is_digit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Four hex digits at text[at] onward as a number, or -1 when they are not there.
long hex4_at(const std::string& text, size_t at)
{
    if (at + 4 > text.size())
        return -1;
    long value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        int digit = hex_value(text[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The text without its blanks and line ends.
std::string without_spaces(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (!is_jedec_space(c))
            kept += c;
    return kept;
}

// A decimal number made of the whole of digits (no sign), or -1 when digits is
// empty or holds anything else; held at NUMBER_CEILING.
long decimal(const std::string& digits)
{
    if (digits.empty())
        return -1;
    long value = 0;
    for (char c : digits) {
        if (!is_digit(c))
            return -1;
        value = value * 10 + (c - '0');
        if (value > NUMBER_CEILING)
            value = NUMBER_CEILING;
    }
    return value;
}

// A character as a message shows it: quoted when it prints, else its code.
std::string shown(char c)
{
    unsigned code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F)
        return std::string("'") + c + "'";
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02X", code);
    return text;
}

// One L field as read: its first fuse number and its 0/1 digits.
struct l_field {
    long first;
    std::string bits;
    jedec_line_number line;
};

// Everything the fields say, before the fuse list is built.
struct field_values {
    long fuse_count = -1;  // -1 while no QF field has been read
    int default_state = -1;  // the F field's state; -1 without one
    long checksum = -1;      // the C field's value; -1 without one
    jedec_line_number checksum_line = 0;
    std::vector<l_field> lists;
};

int fail(jedec_error* error, jedec_line_number line, const std::string& what)
{
    error->line = line;
    error->what = what;
    return 1;
}

// Reads one field, the text between its letter and its '*', into values.
int read_field(const std::string& field, jedec_line_number line, field_values* values, jedec_error* error)
{
    switch (field[0]) {
    case 'Q': {
        if (field.size() < 2 || field[1] != 'F')
            return 0;  // QP, QV and the like are not needed
        std::string digits = without_spaces(field.substr(2));
        long count = decimal(digits);
        if (count < 0)
            return fail(error, line, "QF field cannot be read");
        if (count != 2048 && count != 2194)
            return fail(error, line, "fuse count " + digits + " is not 2048 (PAL16L8) or 2194 (GAL16V8)");
        values->fuse_count = count;
        return 0;
    }
    case 'F': {
        std::string state = without_spaces(field.substr(1));
        if (state != "0" && state != "1")
            return fail(error, line, "F field cannot be read");
        values->default_state = state[0] - '0';
        return 0;
    }
    case 'C': {
        std::string digits = without_spaces(field.substr(1));
        long checksum = digits.size() == 4 ? hex4_at(digits, 0) : -1;
        if (checksum < 0)
            return fail(error, line, "C field cannot be read");
        values->checksum = checksum;
        values->checksum_line = line;
        return 0;
    }
    case 'L': {
        size_t at = 1;
        while (at < field.size() && is_jedec_space(field[at]))
            ++at;
        size_t digits_end = at;
        while (digits_end < field.size() && is_digit(field[digits_end]))
            ++digits_end;
        long first = decimal(field.substr(at, digits_end - at));
        if (first < 0)
            return fail(error, line, "L field cannot be read");
        std::string bits = without_spaces(field.substr(digits_end));
        for (char bit : bits)
            if (bit != '0' && bit != '1')
                return fail(error, line, "L field holds " + shown(bit) + ", not 0 or 1");
        values->lists.push_back({first, bits, line});
        return 0;
    }
    default:
        return 0;  // notes, security fuse, test vectors, ...: not needed
    }
}

// Finds the text the fields lie in: inside the STX ... ETX frame, whose
// transmission checksum must match, or the whole text when there is no
// frame. Sets *begin and *end around it and *line to the line it begins on.
int find_frame(const std::string& text, size_t* begin, size_t* end, jedec_line_number* line, jedec_error* error)
{
    text_walk walk{text, 0, 1};
    walk.skip_spaces(text.size());
    if (walk.pos == text.size() || text[walk.pos] != JEDEC_STX) {
        *begin = 0;
        *end = text.size();
        *line = 1;
        return 0;
    }
    size_t stx = walk.pos;
    jedec_line_number stx_line = walk.line;
    size_t etx = text.find(JEDEC_ETX, stx + 1);
    if (etx == std::string::npos)
        return fail(error, stx_line, "STX has no ETX after it");
    walk.advance_to(etx);
    long given = hex4_at(text, etx + 1);
    if (given < 0)
        return fail(error, walk.line, "ETX is not followed by four hex digits");
    uint16_t sum = transmission_checksum(text, stx, etx);
    if (given != 0 && given != sum)
        return fail(error, walk.line,
                    "transmission checksum is " + hex4(static_cast<uint16_t>(given)) + ", the file sums to " + hex4(sum));
    *begin = stx + 1;
    *end = etx;
    *line = stx_line;
    return 0;
}

// Reads the design text and every field between begin and end.
int read_fields(const std::string& text, size_t begin, size_t end, jedec_line_number line, field_values* values,
                jedec_error* error)
{
    size_t design_end = text.find(FIELD_END, begin);
    if (design_end == std::string::npos || design_end >= end)
        return fail(error, line, "no '*' ends the design text");
    text_walk walk{text, begin, line};
    walk.advance_to(design_end + 1);
    for (;;) {
        walk.skip_spaces(end);
        if (walk.pos == end)
            return 0;
        size_t star = text.find(FIELD_END, walk.pos);
        if (star == std::string::npos || star >= end)
            return fail(error, walk.line, "field is not ended by '*'");
        if (read_field(text.substr(walk.pos, star - walk.pos), walk.line, values, error) != 0)
            return 1;
        walk.advance_to(star + 1);
    }
}

// Lays the F state and the L fields over a fuse list of the QF count.
int build_fuses(const field_values& values, jedec_fuses* out, jedec_error* error)
{
    constexpr uint8_t UNDEFINED = 2;
    if (values.fuse_count < 0)
        return fail(error, 0, "no QF field gives the fuse count");
    size_t count = static_cast<size_t>(values.fuse_count);
    std::vector<uint8_t> fuses(count, values.default_state < 0 ? UNDEFINED : values.default_state);
    for (const l_field& list : values.lists) {
        size_t first = static_cast<size_t>(list.first);
        if (first >= count || list.bits.size() > count - first)
            return fail(error, list.line, "L field runs past the last fuse (QF" + std::to_string(count) + ")");
        for (size_t i = 0; i < list.bits.size(); ++i)
            fuses[first + i] = static_cast<uint8_t>(list.bits[i] - '0');
    }
    for (size_t i = 0; i < count; ++i)
        if (fuses[i] == UNDEFINED)
            return fail(error, 0, "fuse " + std::to_string(i) + " is not defined by an F or L field");
    if (values.checksum >= 0) {
        uint16_t sum = fuse_checksum(fuses);
        if (values.checksum != sum)
            return fail(error, values.checksum_line,
                        "fuse checksum is " + hex4(static_cast<uint16_t>(values.checksum)) + ", the fuses sum to " +
                            hex4(sum));
    }
    out->count = static_cast<int>(count);
    out->fuses = fuses;
    return 0;
}

}  // namespace

int read_jedec(const std::string& text, jedec_fuses* out, jedec_error* error)
{
    size_t begin = 0;
    size_t end = 0;
    jedec_line_number line = 1;
    field_values values;
    if (find_frame(text, &begin, &end, &line, error) != 0)
        return 1;
    if (read_fields(text, begin, end, line, &values, error) != 0)
        return 1;
    return build_fuses(values, out, error);
}

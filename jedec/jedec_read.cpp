// The JEDEC reader. The text is taken in two passes: the frame and the fields
// are read first, in file order, and only then are the L and K fields laid
// over the fuse list, since the fuse count they must fit may come after them.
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

// One L or K field as read: its first fuse number and its fuses as 0/1
// digits, a K field's hex digits four fuses each.
struct fuse_run {
    char letter;  // 'L' or 'K', as messages name the field
    long first;
    std::string bits;
    jedec_line_number line;
};

// Everything the fields say, before the fuse list is built.
struct field_values {
    long fuse_count = -1;    // -1 while no QF field has been read
    int default_state = -1;  // the F field's state; -1 without one
    long checksum = -1;      // the C field's value; -1 without one
    jedec_line_number checksum_line = 0;
    std::vector<fuse_run> runs;  // in file order, so a later one overrides an earlier
};

int fail(jedec_error* error, jedec_line_number line, const std::string& what)
{
    error->line = line;
    error->what = what;
    return 1;
}

// The fuse count of a QF field, checked by the caller and against the
// reader's bound; a count repeated must be the same.
int read_fuse_count(const std::string& field, jedec_line_number line, const jedec_count_check& check,
                    field_values* values, jedec_error* error)
{
    std::string digits = without_spaces(field.substr(2));
    long count = decimal(digits);
    if (count < 0)
        return fail(error, line, "QF field cannot be read");
    if (check) {
        std::string refusal = check(static_cast<size_t>(count), digits);
        if (!refusal.empty())
            return fail(error, line, refusal);
    }
    if (count < 1 || static_cast<size_t>(count) > JEDEC_MAX_FUSES)
        return fail(error, line,
                    "fuse count " + digits + " is not between 1 and " + std::to_string(JEDEC_MAX_FUSES));
    if (values->fuse_count >= 0 && values->fuse_count != count)
        return fail(error, line,
                    "fuse count " + digits + " differs from the earlier QF" + std::to_string(values->fuse_count));
    values->fuse_count = count;
    return 0;
}

// The fuses of an L field (binary digits) or a K field (hex digits, the
// highest bit of each the lowest-numbered of its four fuses).
int read_fuse_run(const std::string& field, jedec_line_number line, field_values* values, jedec_error* error)
{
    const char letter = field[0];
    const std::string name = std::string(1, letter) + " field";
    size_t at = 1;
    while (at < field.size() && is_jedec_space(field[at]))
        ++at;
    size_t digits_end = at;
    while (digits_end < field.size() && is_digit(field[digits_end]))
        ++digits_end;
    long first = decimal(field.substr(at, digits_end - at));
    if (first < 0)
        return fail(error, line, name + " cannot be read");
    std::string data = without_spaces(field.substr(digits_end));
    std::string bits;
    if (letter == 'L') {
        for (char bit : data)
            if (bit != '0' && bit != '1')
                return fail(error, line, name + " holds " + shown(bit) + ", not 0 or 1");
        bits = data;
    } else {
        for (char digit : data) {
            int value = hex_value(digit);
            if (value < 0)
                return fail(error, line, name + " holds " + shown(digit) + ", not a hex digit");
            for (int bit = 3; bit >= 0; --bit)
                bits += static_cast<char>('0' + ((value >> bit) & 1));
        }
    }
    values->runs.push_back({letter, first, bits, line});
    return 0;
}

// Reads one field, the text between its letter and its '*', into values.
int read_field(const std::string& field, jedec_line_number line, const jedec_count_check& check,
               field_values* values, jedec_error* error)
{
    switch (field[0]) {
    case 'Q':
        if (field.size() < 2 || field[1] != 'F')
            return 0;  // QP, QV and the like are not needed
        return read_fuse_count(field, line, check, values, error);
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
    case 'L':
    case 'K':
        return read_fuse_run(field, line, values, error);
    case 'E':
    case 'U':
        // Fuses beyond the fuse list (architecture fuses, a user signature):
        // read past, they would be lost from the fuses handed on.
        return fail(error, line, std::string(1, field[0]) + " field is not supported: its fuses would be lost");
    default:
        return 0;  // notes, security fuse, test vectors, ...: no fuse data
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
int read_fields(const std::string& text, size_t begin, size_t end, jedec_line_number line,
                const jedec_count_check& check, field_values* values, jedec_error* error)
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
        if (read_field(text.substr(walk.pos, star - walk.pos), walk.line, check, values, error) != 0)
            return 1;
        walk.advance_to(star + 1);
    }
}

// Lays the F state and the L and K fields over a fuse list of the QF count.
// A K field's last digit may cover up to three fuses past the last one, as
// when the count is not a multiple of four, if it leaves them 0.
int build_fuses(const field_values& values, jedec_fuses* out, jedec_error* error)
{
    constexpr uint8_t UNDEFINED = 2;
    if (values.fuse_count < 0)
        return fail(error, 0, "no QF field gives the fuse count");
    size_t count = static_cast<size_t>(values.fuse_count);
    std::vector<uint8_t> fuses(count, values.default_state < 0 ? UNDEFINED : values.default_state);
    for (const fuse_run& run : values.runs) {
        size_t first = static_cast<size_t>(run.first);
        size_t length = run.bits.size();
        if (run.letter == 'K' && first < count && length > count - first && length - (count - first) < 4 &&
            run.bits.find('1', count - first) == std::string::npos)
            length = count - first;
        if (first >= count || length > count - first)
            return fail(error, run.line,
                        std::string(1, run.letter) + " field runs past the last fuse (QF" + std::to_string(count) +
                            ")");
        for (size_t i = 0; i < length; ++i)
            fuses[first + i] = static_cast<uint8_t>(run.bits[i] - '0');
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
    out->count = count;
    out->fuses = fuses;
    return 0;
}

}  // namespace

jedec_count_check jedec_expect_count(size_t count, const std::string& device)
{
    return [count, device](size_t given, const std::string& digits) -> std::string {
        if (given == count)
            return "";
        return "fuse count " + digits + " is not the " + device + "'s " + std::to_string(count);
    };
}

bool looks_like_jedec_text(const std::string& bytes)
{
    return bytes.find('\0') == std::string::npos && bytes.find('\1') == std::string::npos &&
           bytes.find('*') != std::string::npos;
}

int read_jedec(const std::string& text, jedec_fuses* out, jedec_error* error, const jedec_count_check& check)
{
    size_t begin = 0;
    size_t end = 0;
    jedec_line_number line = 1;
    field_values values;
    if (find_frame(text, &begin, &end, &line, error) != 0)
        return 1;
    if (read_fields(text, begin, end, line, check, &values, error) != 0)
        return 1;
    return build_fuses(values, out, error);
}

// The JEDEC reader. The fields are read where they lie in the text, in two
// walks over them: the first checks every field in file order and takes the
// fuse count, the default state and the checksums; the second lays the L and
// K fields over the fuse list, whose size the first walk has found wherever
// the QF field stands. So the reader holds the text and the fuse list, and
// no copy of the fields: its memory is a small multiple of the file's size.
#include "jedec/jedec_read.h"

#include <algorithm>
#include <cstdio>

#include "jedec/jedec_checksums.h"
#include "jedec/text_encoding.h"
#include "jedec/text_walk.h"

namespace fusekit::jedec {

namespace {

constexpr char FIELD_END = '*';

// Numbers in fields are read up to this many digits; a longer one is larger
// than any fuse count or fuse number and is held at this value.
constexpr long NUMBER_CEILING = 100000000;

// The most digits of a fuse count that a message shows.
constexpr size_t SHOWN_DIGITS = 32;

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

// One field: text[begin] is its letter, text[end] its '*'.
struct field {
    const std::string& text;
    size_t begin;
    size_t end;
    line_number line;  // the line its letter lies on

    char at(size_t i) const { return text[i]; }
};

// The position of the first byte at or after from that is not a blank.
size_t skip_blanks(const field& f, size_t from)
{
    while (from < f.end && is_jedec_space(f.at(from)))
        ++from;
    return from;
}

// The end of the run of digits (decimal, or hex) that starts at from.
size_t digits_end(const field& f, size_t from, bool hex)
{
    while (from < f.end && (hex ? hex_value(f.at(from)) >= 0 : is_digit(f.at(from))))
        ++from;
    return from;
}

// The value of the decimal digits from begin to end, held at NUMBER_CEILING.
long decimal(const field& f, size_t begin, size_t end)
{
    long value = 0;
    for (size_t i = begin; i < end; ++i) {
        value = value * 10 + (f.at(i) - '0');
        if (value > NUMBER_CEILING)
            value = NUMBER_CEILING;
    }
    return value;
}

// The one value of a field whose text past its letters (from from on) is a
// single run of digits with blanks at most around it, as QF2048 or C3CC3;
// digits split by a blank (QF20 48) are no value. *begin and *end are set
// around the digits. False when the text is anything else.
bool single_number(const field& f, size_t from, bool hex, size_t* begin, size_t* end)
{
    *begin = skip_blanks(f, from);
    *end = digits_end(f, *begin, hex);
    return *end > *begin && skip_blanks(f, *end) == f.end;
}

// Everything the first walk finds in the fields.
struct field_values {
    long fuse_count = -1;    // -1 while no QF field has been read
    line_number count_line = 0;
    int default_state = -1;  // the F field's state; -1 without one
    struct checksum {
        long value;
        line_number line;
    };
    std::vector<checksum> checksums;  // every C field, in file order
};

// The fuse count of a QF field, checked by the caller and against the
// reader's bound. A file holds one: a second QF field is the start of a
// second design, whose fuses would silently take the first one's place.
bool read_fuse_count(const field& f, const jedec_count_check& check, field_values* values, problem* error)
{
    if (values->fuse_count >= 0)
        return failed(error,
                      "a second QF field (the first is on line " + std::to_string(values->count_line) +
                          "), as of a second design: a file holds one design",
                      f.line);
    size_t begin = 0;
    size_t end = 0;
    if (!single_number(f, f.begin + 2, false, &begin, &end))
        return failed(error, "QF field cannot be read", f.line);
    long count = decimal(f, begin, end);
    std::string digits = f.text.substr(begin, std::min(end - begin, SHOWN_DIGITS));
    if (end - begin > SHOWN_DIGITS)
        digits += "...";
    problem refusal;
    if (check && !check(static_cast<size_t>(count), digits, &refusal))
        return failed(error, refusal.what, f.line);
    if (count < 1 || static_cast<size_t>(count) > JEDEC_MAX_FUSES)
        return failed(error, "fuse count " + digits + " is not between 1 and " + std::to_string(JEDEC_MAX_FUSES),
                      f.line);
    values->fuse_count = count;
    values->count_line = f.line;
    return true;
}

// Where an L field (binary digits) or a K field (hex digits) starts: *first
// is the first fuse's number and *data where the data after it begins.
// False when no number is there.
bool fuse_run_start(const field& f, long* first, size_t* data, problem* error)
{
    size_t begin = skip_blanks(f, f.begin + 1);
    size_t end = digits_end(f, begin, false);
    if (end == begin)
        return failed(error, std::string(1, f.at(f.begin)) + " field cannot be read", f.line);
    *first = decimal(f, begin, end);
    *data = end;
    return true;
}

// An L or K field's first fuse number, then its data, checked digit by digit.
bool check_fuse_run(const field& f, problem* error)
{
    const char letter = f.at(f.begin);
    const std::string name = std::string(1, letter) + " field";
    long first = 0;
    size_t data = 0;
    if (!fuse_run_start(f, &first, &data, error))
        return false;
    for (size_t i = data; i < f.end; ++i) {
        char c = f.at(i);
        if (is_jedec_space(c))
            continue;
        if (letter == 'L' && c != '0' && c != '1')
            return failed(error, name + " holds " + shown(c) + ", not 0 or 1", f.line);
        if (letter == 'K' && hex_value(c) < 0)
            return failed(error, name + " holds " + shown(c) + ", not a hex digit", f.line);
    }
    return true;
}

// Checks one field and takes what it says into values.
bool read_field(const field& f, const jedec_count_check& check, field_values* values, problem* error)
{
    const char letter = f.at(f.begin);
    size_t begin = 0;
    size_t end = 0;
    switch (letter) {
    case 'Q':
        if (f.end - f.begin < 2 || f.at(f.begin + 1) != 'F')
            return true;  // QP, QV and the like are not needed
        return read_fuse_count(f, check, values, error);
    case 'F':
        if (!single_number(f, f.begin + 1, false, &begin, &end) || end - begin != 1 || f.at(begin) > '1')
            return failed(error, "F field cannot be read", f.line);
        values->default_state = f.at(begin) - '0';
        return true;
    case 'C':
        if (!single_number(f, f.begin + 1, true, &begin, &end) || end - begin != 4)
            return failed(error, "C field cannot be read", f.line);
        values->checksums.push_back({hex4_at(f.text, begin), f.line});
        return true;
    case 'L':
    case 'K':
        return check_fuse_run(f, error);
    case 'E':
    case 'U':
        // Fuses beyond the fuse list (architecture fuses, a user signature):
        // read past, they would be lost from the fuses handed on.
        return failed(error, std::string(1, letter) + " field is not supported: its fuses would be lost", f.line);
    default:
        // JESD3-C writes field letters in upper case. A field in lower case
        // (l0000 ...) is one a writer meant to be read: passed over, its
        // fuses would be lost in silence.
        if (letter >= 'a' && letter <= 'z')
            return failed(error,
                          "field letter " + shown(letter) + " is in lower case; JEDEC field letters are upper case",
                          f.line);
        return true;  // notes, security fuse, test vectors, ...: no fuse data
    }
}

// The text the fields lie in, from begin to end, and the line it begins on.
struct fields_text {
    const std::string& text;
    size_t begin = 0;
    size_t end = 0;
    line_number line = 1;
};

// Finds the text the fields lie in. A file with an STX has them between it
// and the ETX after it, whose transmission checksum must match; whatever
// comes before the STX is passed over, and after the checksum only padding
// and text without fields may follow. A file without one has them in the
// whole text, the padding at its end left out.
bool find_frame(fields_text* frame, problem* error)
{
    const std::string& text = frame->text;
    size_t stx = text.find(JEDEC_STX);
    if (stx == std::string::npos) {
        frame->begin = 0;
        frame->end = end_before_padding(text, 0, text.size());
        frame->line = 1;
        return true;
    }
    text_walk walk{text, 0, 1};
    walk.advance_to(stx);
    line_number stx_line = walk.line;
    size_t etx = text.find(JEDEC_ETX, stx + 1);
    if (etx == std::string::npos)
        return failed(error, "STX has no ETX after it", stx_line);
    walk.advance_to(etx);
    long given = hex4_at(text, etx + 1);
    if (given < 0)
        return failed(error, "ETX is not followed by four hex digits", walk.line);
    uint16_t sum = transmission_checksum(text, stx, etx);
    if (given != 0 && given != sum)
        return failed(error,
                      "transmission checksum is " + hex4(static_cast<uint16_t>(given)) + ", the file sums to " +
                          hex4(sum),
                      walk.line);
    if (text.find_first_of(std::string{JEDEC_STX, FIELD_END}, etx + 5) != std::string::npos) {
        size_t after = etx + 5;
        while (after < text.size() && is_jedec_padding(text[after]))
            ++after;
        walk.advance_to(after);
        return failed(error, "a second design after the ETX: a file holds one design", walk.line);
    }
    frame->begin = stx + 1;
    frame->end = end_before_padding(text, stx + 1, etx);
    frame->line = stx_line;
    return true;
}

// Walks the fields of frame, handing each to visit (a bool function of the
// field, false to stop: it has filled *error) in file order.
template <typename visitor>
bool walk_fields(const fields_text& frame, problem* error, visitor visit)
{
    const std::string& text = frame.text;
    size_t design_end = text.find(FIELD_END, frame.begin);
    if (design_end == std::string::npos || design_end >= frame.end)
        return failed(error, "no '*' ends the design text", frame.line);
    text_walk walk{text, frame.begin, frame.line};
    walk.advance_to(design_end + 1);
    for (;;) {
        walk.skip_spaces(frame.end);
        if (walk.pos == frame.end)
            return true;
        size_t star = text.find(FIELD_END, walk.pos);
        if (star == std::string::npos || star >= frame.end)
            return failed(error, "field is not ended by '*'", walk.line);
        if (!visit(field{text, walk.pos, star, walk.line}))
            return false;
        walk.advance_to(star + 1);
    }
}

// Lays one L or K field, which the first walk has checked, over fuses. A K
// field's last digit may cover up to three fuses past the last one, as when
// the count is not a multiple of four, if it leaves them 0.
bool lay_fuse_run(const field& f, std::vector<uint8_t>* fuses, problem* error)
{
    const char letter = f.at(f.begin);
    long number = 0;
    size_t data = 0;
    if (!fuse_run_start(f, &number, &data, error))
        return false;
    const size_t count = fuses->size();
    const size_t per_digit = letter == 'K' ? 4 : 1;
    size_t digits = 0;
    char last = '0';
    for (size_t i = data; i < f.end; ++i)
        if (!is_jedec_space(f.at(i))) {
            ++digits;
            last = f.at(i);
        }
    size_t first = static_cast<size_t>(number);
    size_t length = digits * per_digit;
    if (letter == 'K' && first < count && length > count - first) {
        size_t past = length - (count - first);
        // The bits past the last fuse are the lowest of the last digit.
        if (past < 4 && (hex_value(last) & ((1 << past) - 1)) == 0)
            length = count - first;
    }
    if (first >= count || length > count - first)
        return failed(error,
                      std::string(1, letter) + " field runs past the last fuse (QF" + std::to_string(count) + ")",
                      f.line);
    size_t fuse = first;
    for (size_t i = data; i < f.end && fuse < first + length; ++i) {
        char c = f.at(i);
        if (is_jedec_space(c))
            continue;
        if (letter == 'L') {
            (*fuses)[fuse++] = static_cast<uint8_t>(c - '0');
            continue;
        }
        int value = hex_value(c);
        for (int bit = 3; bit >= 0 && fuse < first + length; --bit)
            (*fuses)[fuse++] = static_cast<uint8_t>((value >> bit) & 1);
    }
    return true;
}

// Builds the fuse list of the QF count from the F state and the L and K
// fields, in file order so a later one overrides an earlier, and checks it
// against every C field.
bool build_fuses(const fields_text& frame, const field_values& values, jedec_fuses* out, problem* error)
{
    constexpr uint8_t UNDEFINED = 2;
    if (values.fuse_count < 0)
        return failed(error, "no QF field gives the fuse count");
    size_t count = static_cast<size_t>(values.fuse_count);
    std::vector<uint8_t> fuses(count, values.default_state < 0 ? UNDEFINED : values.default_state);
    bool laid = walk_fields(frame, error, [&](const field& f) {
        char letter = f.at(f.begin);
        return letter == 'L' || letter == 'K' ? lay_fuse_run(f, &fuses, error) : true;
    });
    if (!laid)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (fuses[i] == UNDEFINED)
            return failed(error, "fuse " + std::to_string(i) + " is not defined by an F or L field");
    uint16_t sum = fuse_checksum(fuses);
    for (const field_values::checksum& given : values.checksums)
        if (given.value != sum)
            return failed(error,
                          "fuse checksum is " + hex4(static_cast<uint16_t>(given.value)) + ", the fuses sum to " +
                              hex4(sum),
                          given.line);
    out->count = count;
    out->fuses = std::move(fuses);
    return true;
}

bool read_8bit_text(const std::string& text, jedec_fuses* out, problem* error, const jedec_count_check& check)
{
    fields_text frame{text};
    field_values values;
    return find_frame(&frame, error) &&
           walk_fields(frame, error, [&](const field& f) { return read_field(f, check, &values, error); }) &&
           build_fuses(frame, values, out, error);
}

}  // namespace

bool read_jedec(const std::string& text, jedec_fuses* out, problem* error, const jedec_count_check& check)
{
    utf16_order order = utf16_order_of(text);
    if (order != NOT_UTF16)
        return read_8bit_text(utf16_text(text, order), out, error, check);
    return read_8bit_text(text, out, error, check);
}

}  // namespace fusekit::jedec

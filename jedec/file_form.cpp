// Telling a file's form by its content. Each form has bytes the others lack:
// a packed file gives its own size in its first four bytes, JEDEC text is
// printable text with '*' ending its fields, and a map is made of the bytes
// 0 and 1, which text never holds.
#include "jedec/file_form.h"

#include <algorithm>

#include "jedec/jedec_read.h"
#include "jedec/packed_fuses.h"
#include "jedec/text_encoding.h"
#include "jedec/text_walk.h"

namespace fusekit::jedec {

const char* const FUSE_FILE_TOO_LARGE =
    "larger than 64 MiB, more than any fuse file holds: not read";

namespace {

// Whether text, the padding at its end left out, holds a '*' and no byte 0
// or 1.
bool is_jedec_text(const std::string& text)
{
    size_t end = end_before_padding(text, 0, text.size());
    bool star = false;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\0' || text[i] == '\1')
            return false;
        star = star || text[i] == '*';
    }
    return star;
}

// Whether every byte is one text holds: printable, a blank or line end, a
// byte past 127 (Latin-1, UTF-8), or padding at the end.
bool is_plain_text(const std::string& text)
{
    for (char c : text) {
        unsigned code = static_cast<unsigned char>(c);
        if (code < 0x20 && !is_jedec_padding(c) && c != '\f')
            return false;
    }
    return true;
}

bool only_map_bytes(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0' || c == '\1'; });
}

// Whether the first four bytes are a packed file's count: one the reader
// takes, written with a byte past 1 (a map's bytes are 0 and 1 alone).
bool is_packed_count(const std::string& bytes)
{
    size_t count = packed_count(bytes);
    if (count < 1 || count > JEDEC_MAX_FUSES)
        return false;
    for (size_t i = 0; i < PACKED_COUNT_BYTES; ++i)
        if (static_cast<unsigned char>(bytes[i]) > 1)
            return true;
    return false;
}

}  // namespace

file_form tell_file_form(const std::string& bytes)
{
    file_form form;
    if (bytes.empty()) {
        form.looks_like = "an empty file";
        return form;
    }
    if (is_packed_fuse_file(bytes)) {
        form.form = FORM_PACKED;
        return form;
    }
    if (is_jedec_text(bytes)) {
        form.form = FORM_JEDEC;
        return form;
    }
    utf16_order order = utf16_order_of(bytes);
    std::string text = order == NOT_UTF16 ? std::string() : utf16_text(bytes, order);
    if (order != NOT_UTF16 && is_jedec_text(text)) {
        form.form = FORM_JEDEC;
        return form;
    }
    if (order != NOT_UTF16 && is_plain_text(text)) {
        form.looks_like = "UTF-16 text with no JEDEC fields (no '*')";
        return form;
    }
    bool map_bytes = bytes.find('\0') != std::string::npos || bytes.find('\1') != std::string::npos;
    if (map_bytes && !only_map_bytes(bytes) && is_packed_count(bytes)) {
        size_t count = packed_count(bytes);
        form.looks_like = "a packed fuse file cut short or run long: its count " + std::to_string(count) +
                          " takes " + std::to_string(packed_file_size(count)) + " bytes, not " +
                          std::to_string(bytes.size());
        return form;
    }
    if (map_bytes) {
        form.form = FORM_FUSE_MAP;
        return form;
    }
    form.looks_like = is_plain_text(bytes) ? "text with no JEDEC fields (no '*')" : "binary data with no byte 0 or 1";
    return form;
}

}  // namespace fusekit::jedec

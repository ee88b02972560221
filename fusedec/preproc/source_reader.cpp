// The source reader: the stack of open header files and the logical lines read
// from them. Physical lines ending in a backslash are joined, comments (which
// nest and may run across lines and files) are removed in place, and the
// current position in src_name and src_line is kept for every message.
#include "fusedec/preproc/source_reader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fusedec/floor/platform.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/preproc/text_helpers.h"

text_file* src_file = nullptr;
char line_buf[LINE_BUF_SIZE];
int64_t comment_depth = 0;
include_frame include_stack[INCLUDE_LIMIT];
uint8_t include_depth = 0;

// Counts keep their 16-bit width: they wrap as they did on the original
// machine (the conversion back to int16_t is modular, with no undefined
// behaviour).
static int16_t add16(int16_t value, int delta)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value + delta));
}

// Removes comments from line_buf in one forward pass, writing over the text
// already read (the write position never passes the read position).
static void remove_comments()
{
    char* in = line_buf;
    char* out = line_buf;
    while (*in) {
        // A run of characters that start nothing moves in one step:
        // outside comments it is copied, inside them dropped. Outside, only
        // quotes, '/' and '*' start something; inside, only '/' and '*'.
        if (comment_depth == 0 && out == in) {
            // Nothing removed yet: the run stays where it is, and the
            // library finds its end many bytes a step.
            in += std::strcspn(in, "\"'/*");
            out = in;
        } else if (comment_depth == 0) {
            const size_t run = std::strcspn(in, "\"'/*");
            std::memmove(out, in, run);
            in += run;
            out += run;
        } else {
            in += std::strcspn(in, "/*");
        }
        if (!*in)
            break;
        if (comment_depth == 0 && (*in == '"' || *in == '\'')) {
            // A literal is text: comment markers inside it do not count.
            int16_t length = quoted_len(in);
            if (out != in)
                std::memmove(out, in, static_cast<size_t>(length));
            in += length;
            out += length;
        } else if (in[0] == '/' && in[1] == '*') {
            ++comment_depth;
            in += 2;
        } else if (in[0] == '*' && in[1] == '/') {
            // A closer with no comment open vanishes without a message.
            if (comment_depth > 0)
                --comment_depth;
            in += 2;
        } else if (comment_depth > 0) {
            ++in;
        } else if (in[0] == '/' && in[1] == '/') {
            break;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

// The next logical line of the current file: 0 a line, 1 the file ended.
static int16_t src_read_line()
{
    line_buf[0] = '\0';
    if (!src_file)
        return 1;
    if (std::feof(src_file->stream)) {
        // The last line had no line feed: its read already met the end.
        if (comment_depth > 0)
            report_msg(SEV_WARNING, "Unexpected EOF in comment");
        return 1;
    }

    bool file_ended = false;
    bool read_failed = false;
    size_t write_pos = 0;
    for (;;) {
        errno = 0;
        src_line = add16(src_line, 1);
        char* piece = line_buf + write_pos;
        if (!read_text_line(piece, static_cast<int>(LINE_BUF_SIZE - write_pos), src_file)) {
            if (std::ferror(src_file->stream)) {
                report_msg(SEV_ERROR, "Unable to reading input file (%s)", std::strerror(errno));
                read_failed = true;
            }
            file_ended = true;
            break;
        }
        // The piece is a C string: a NUL byte read from the file ends it. The
        // text before the write position holds no NUL, so the tests below look
        // at the last character of the whole logical line read so far.
        size_t length = write_pos + std::strlen(piece);
        if (length > 0 && line_buf[length - 1] == '\n')
            line_buf[--length] = '\0';
        if (length > 0 && line_buf[length - 1] == '\\') {
            // The next physical line is read over the backslash.
            write_pos = length - 1;
            continue;
        }
        break;
    }

    remove_comments();
    if (file_ended && !read_failed && comment_depth > 0)
        report_msg(SEV_WARNING, "Unexpected EOF in comment");
    return file_ended ? 1 : 0;
}

int16_t src_next_line()
{
    while (src_read_line() != 0) {
        if (include_depth == 0)
            return 1;  // the top-level file stays open for pp_close
        // Resume the file that included this one, at the line after its #include.
        if (src_file)
            close_text(src_file);
        include_frame& frame = include_stack[--include_depth];
        src_file = frame.stream;
        src_name = frame.saved_name;
        std::free(frame.saved_name);
        frame.saved_name = nullptr;
        frame.stream = nullptr;
        src_line = frame.saved_line;
    }
    return 0;
}

int16_t pp_open(const char* name)
{
    // The position is set before the open, so its failure is reported with the
    // file's own name and line 0.
    src_name = name;
    src_line = 0;
    src_file = open_text(name);
    if (!src_file) {
        report_msg(SEV_ERROR, "Unable to open input file %s", name);
        return 1;
    }
    return 0;
}

void pp_open_stream(FILE* stream, const char* name)
{
    src_name = name;
    src_line = 0;
    src_file = text_from_stream(stream);
}

void pp_close()
{
    if (src_file)
        close_text(src_file);
    src_file = nullptr;
    while (include_depth > 0) {
        include_frame& frame = include_stack[--include_depth];
        if (frame.stream)
            close_text(frame.stream);
        std::free(frame.saved_name);
        frame.stream = nullptr;
        frame.saved_name = nullptr;
    }
}

void reader_reset()
{
    pp_close();
    comment_depth = 0;
    line_buf[0] = '\0';
    src_name.clear();
    src_line = 0;
}

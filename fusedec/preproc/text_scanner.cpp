// Reading a macro body with its arguments in place: a marker byte leads the
// scanner into the argument text and the end of that text back into the body,
// so a body is never copied with its arguments put in.
#include "fusedec/preproc/text_scanner.h"

#include "fusedec/preproc/macro_defs.h"

char scan_peek(text_scanner* s)
{
    for (;;) {
        const unsigned char byte = static_cast<unsigned char>(*s->cur);
        if (byte == '\0') {
            if (!s->resume)
                return '\0';
            s->cur = s->resume;
            s->resume = nullptr;
            continue;
        }
        if (byte >= 32)
            return static_cast<char>(byte);
        // Arguments hold no bytes below 32 (they were read through a
        // scanner), so a marker is only ever met in the body itself.
        const macro_def* m = s->macro;
        if (m && byte <= m->param_count && m->arg_slots[byte - 1][0] != '\0') {
            s->resume = s->cur + 1;
            s->cur = m->arg_slots[byte - 1];
            return *s->cur;
        }
        ++s->cur;  // a marker of an empty argument, or a control byte: dropped
    }
}

char scan_next(text_scanner* s)
{
    const char c = scan_peek(s);
    if (c == '\0')
        return '\0';
    ++s->cur;
    scan_peek(s);  // settles the position: into an argument, out of one, past dropped bytes
    return c;
}

size_t scan_literal_len(const text_scanner* s)
{
    text_scanner reader = *s;
    const char quote = peek_char(&reader);
    step_past(&reader);
    size_t count = 1;
    for (;;) {
        const char c = peek_char(&reader);
        if (c == '\0')
            break;
        step_past(&reader);
        ++count;
        if (c == quote)
            break;
        // A backslash escapes the one character after it, if there is one.
        if (c == '\\' && peek_char(&reader) != '\0') {
            step_past(&reader);
            ++count;
        }
    }
    return count;
}

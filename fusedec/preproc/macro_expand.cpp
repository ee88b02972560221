// Macro expansion: reading a text, recognising invocations, collecting their
// arguments, and writing the result into the caller's bounded buffer.
//
// A macro's body is expanded as a new frame on an explicit stack rather than
// by a recursive call, since a chain of macros each naming the next is as deep
// as the header is long. Running out of room abandons the whole expansion by
// an exception caught in expand_line.
#include "fusedec/preproc/macro_expand.h"

#include <cstdlib>
#include <cstring>

#include "fusedec/frontend/diagnostics.h"
#include "fusedec/macrotab/macro_table.h"
#include "fusedec/preproc/macro_defs.h"
#include "fusedec/preproc/text_helpers.h"

char* out_pos = nullptr;
uint16_t out_room = 0;

namespace {

// Thrown when the output has no room left; expand_line catches it.
struct expansion_abandoned {};

// The texts of the arguments under way, in blocks that are kept from line to
// line, so an invocation takes no heap memory once the blocks have grown.
// Arguments are given back in the opposite order of their taking: those of a
// macro go when its body has been read, and every argument taken after them
// belongs to a macro invoked within that body, whose body ends first.
struct arg_store {
    struct block {
        char* text;
        size_t size;
    };
    // How far the store was taken: the block being filled and its bytes in use.
    struct mark {
        size_t block;
        size_t used;
    };

    static constexpr size_t BLOCK_SIZE = 4096;

    block* blocks = nullptr;
    size_t block_count = 0;
    mark top{0, 0};

    ~arg_store()
    {
        for (size_t i = 0; i < block_count; ++i)
            std::free(blocks[i].text);
        std::free(blocks);
    }

    // Room for size bytes: in the block being filled, else in the next one,
    // which is all free. A free block too small for the request is freed with
    // those after it and a block large enough takes its place, so the store
    // grows to the largest need of a line rather than adding up over lines.
    // Block sizes are powers of two, so growing arguments replace a block only
    // a few times.
    char* take(size_t size)
    {
        if (top.block < block_count && blocks[top.block].size - top.used >= size) {
            char* text = blocks[top.block].text + top.used;
            top.used += size;
            return text;
        }
        const size_t next = block_count == 0 ? 0 : top.block + 1;
        if (next < block_count && blocks[next].size >= size) {
            top = mark{next, size};
            return blocks[next].text;
        }
        for (size_t i = next; i < block_count; ++i)
            std::free(blocks[i].text);
        block_count = next;
        size_t block_size = BLOCK_SIZE;
        while (block_size < size)
            block_size *= 2;
        blocks = check_mem(static_cast<block*>(std::realloc(blocks, (block_count + 1) * sizeof(block))));
        blocks[block_count] = block{check_mem(static_cast<char*>(std::malloc(block_size))), block_size};
        top = mark{block_count++, size};
        return blocks[top.block].text;
    }

    // Gives back everything taken since the store stood at m.
    void give_back(mark m) { top = m; }
};

arg_store arguments;

// The texts being read, innermost last: the source text at the bottom, then
// the body of each macro being expanded, each with the mark of the argument
// store from before its invocation. Kept between lines, so a line costs no
// allocation once the stack has grown to the deepest nesting seen.
struct scanner_stack {
    text_scanner* frames = nullptr;
    arg_store::mark* marks = nullptr;
    size_t count = 0;
    size_t capacity = 0;

    ~scanner_stack()
    {
        std::free(frames);
        std::free(marks);
    }

    void push(const text_scanner& frame, arg_store::mark mark)
    {
        if (count == capacity) {
            capacity = capacity ? capacity * 2 : 64;
            frames = check_mem(static_cast<text_scanner*>(
                std::realloc(frames, capacity * sizeof(text_scanner))));
            marks = check_mem(static_cast<arg_store::mark*>(
                std::realloc(marks, capacity * sizeof(arg_store::mark))));
        }
        frames[count] = frame;
        marks[count] = mark;
        ++count;
    }
};

scanner_stack expansions;

// Arguments are collected in one scratch buffer, kept from one invocation to
// the next and grown as needed, so an argument of any length is kept whole;
// each argument is then copied into the argument store. One buffer
// serves every argument because collecting expands nothing: no other
// argument is collected while one is.
struct arg_buffer {
    char* text = nullptr;
    size_t length = 0;
    size_t capacity = 0;

    ~arg_buffer() { std::free(text); }

    void append(char c)
    {
        if (length + 1 >= capacity) {
            capacity = capacity ? capacity * 2 : 1024;
            text = check_mem(static_cast<char*>(std::realloc(text, capacity)));
        }
        text[length++] = c;
    }

    // The collected text as a copy in the argument store, or empty_text;
    // the buffer is empty again afterwards.
    const char* take()
    {
        if (length == 0)
            return empty_text;
        char* kept = arguments.take(length + 1);
        std::memcpy(kept, text, length);
        kept[length] = '\0';
        length = 0;
        return kept;
    }
};

arg_buffer collected_arg;

}  // namespace

// The scanner's common case, inline: a byte of 32 or above is the current
// character as it stands, and moving past it needs settling only when the
// byte after it is below 32 (a marker, a dropped byte or the end). Every
// other case goes through scan_peek and scan_next, with the same result.
static inline char peek_char(text_scanner* s)
{
    const unsigned char byte = static_cast<unsigned char>(*s->cur);
    return byte >= 32 ? static_cast<char>(byte) : scan_peek(s);
}

static inline char next_char(text_scanner* s)
{
    const unsigned char byte = static_cast<unsigned char>(*s->cur);
    if (byte < 32)
        return scan_next(s);
    ++s->cur;
    if (static_cast<unsigned char>(*s->cur) < 32)
        scan_peek(s);
    return static_cast<char>(byte);
}

static void put_char(char c);

// Reads the literal whose quote the scanner stands at and hands each of its
// characters to sink: the characters scan_literal_len counts, in one pass
// instead of counting them first and reading them after.
template <typename Sink>
static void read_literal(text_scanner* s, Sink sink)
{
    const char quote = next_char(s);
    sink(quote);
    for (;;) {
        const char c = peek_char(s);
        if (c == '\0')
            return;
        sink(next_char(s));
        if (c == quote)
            return;
        // A backslash escapes the one character after it, if there is one.
        if (c == '\\' && peek_char(s) != '\0')
            sink(next_char(s));
    }
}

static void put_char(char c)
{
    if (out_room == 0)
        throw expansion_abandoned{};
    --out_room;
    *out_pos++ = c;
}

static void skip_blanks(text_scanner* s)
{
    while (is_blank(peek_char(s)))
        next_char(s);
}

// Clears the busy mark of m. Its argument texts are given back to the
// argument store with the frame of its body.
static void release_macro(macro_def* m) { m->arg_slots[0] = nullptr; }

// Reads one argument up to the ',' or ')' that ends it at bracket depth 0,
// which is left unread, or to the end of the text. Gives that delimiter, or 0.
static char collect_argument(text_scanner* s, arg_buffer* arg)
{
    int depth = 0;
    for (;;) {
        const char c = peek_char(s);
        if (c == '\0')
            return '\0';
        if (c == '"' || c == '\'') {
            // Commas and brackets inside a literal count for nothing.
            read_literal(s, [arg](char lc) { arg->append(lc); });
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            // The kinds of bracket are not matched against each other.
            if (depth == 0 && c == ')')
                return c;
            if (depth > 0)
                --depth;
        } else if (c == ',' && depth == 0) {
            return c;
        }
        arg->append(next_char(s));
    }
}

// Reads the word at s, moving past the whole of it, into name: its first 32
// characters and a terminator. Gives the length of the whole word.
static size_t read_lookup_name(text_scanner* s, char (&name)[LOOKUP_LENGTH + 1])
{
    size_t length = 0;
    while (is_ident_char(peek_char(s))) {
        const char c = next_char(s);
        if (length < LOOKUP_LENGTH)
            name[length] = c;
        ++length;
    }
    name[length < LOOKUP_LENGTH ? length : LOOKUP_LENGTH] = '\0';
    return length;
}

// The idle macro that the lookup name names, or null.
static macro_def* idle_macro(const char* name)
{
    macro_def* m = static_cast<macro_def*>(*find_link(&macro_table, name));
    return m && !m->arg_slots[0] ? m : nullptr;
}

// The rest of an invocation of m, whose name the scanner has just passed:
// m made busy with its arguments collected, or null, with the scanner back
// at start, when a function-like macro has no argument list.
static macro_def* invoke_idle(text_scanner* s, const text_scanner& start, macro_def* m)
{
    if (m->param_count == 0) {
        m->arg_slots[0] = empty_text;
        return m;
    }
    skip_blanks(s);
    if (peek_char(s) != '(') {
        *s = start;
        return nullptr;
    }

    int arg_index = 0;
    for (;;) {
        next_char(s);  // the '(' before the first argument, the ',' before the others
        collected_arg.length = 0;
        const char delimiter = collect_argument(s, &collected_arg);
        if (arg_index < m->param_count)
            m->arg_slots[arg_index] = collected_arg.take();
        if (delimiter != ',')
            break;
        ++arg_index;
    }
    next_char(s);  // the closing ')', or nothing at the end of the text
    const int arg_count = arg_index + 1;
    if (arg_count != m->param_count) {
        report_msg(SEV_ERROR, "Wrong number of parameters into 'define'");
        for (int slot = arg_count; slot < m->param_count; ++slot)
            m->arg_slots[slot] = empty_text;
    }
    return m;
}

macro_def* invoke_macro(text_scanner* s)
{
    const text_scanner start = *s;
    char name[LOOKUP_LENGTH + 1];
    read_lookup_name(s, name);
    macro_def* m = idle_macro(name);
    if (!m) {
        *s = start;
        return nullptr;
    }
    return invoke_idle(s, start, m);
}

// In the #if mode: whether the word at text is "defined" used as the operator.
static bool at_defined_operator(const char* text)
{
    if (text[0] != 'd' || std::strncmp(text, "defined", 7) != 0)
        return false;
    const char after = text[7];
    return after == '(' || after == ' ' || after == '\t' || after == '\0';
}

// Copies "defined" and the name after it unexpanded, with one space or the
// '(' between them; what follows the name is ordinary text.
static void copy_defined_operator(text_scanner* s)
{
    for (int i = 0; i < 7; ++i)
        put_char(next_char(s));
    skip_blanks(s);
    if (peek_char(s) == '(') {
        put_char(next_char(s));
        skip_blanks(s);
    } else {
        put_char(' ');
    }
    while (is_ident_char(peek_char(s)))
        put_char(next_char(s));
}

void expand_text(const char* text, macro_def* m, int16_t if_mode)
{
    const size_t outer_count = expansions.count;
    expansions.push(text_scanner{text, nullptr, m}, arguments.top);
    while (expansions.count > outer_count) {
        text_scanner* s = &expansions.frames[expansions.count - 1];
        const char c = peek_char(s);
        if (c == '\0') {
            if (s->macro)
                release_macro(s->macro);
            --expansions.count;
            arguments.give_back(expansions.marks[expansions.count]);
        } else if (c == '"' || c == '\'') {
            // A literal goes out unchanged; nothing in it is looked up.
            read_literal(s, put_char);
        } else if (!is_ident_char(c)) {
            put_char(next_char(s));
        } else if (if_mode && at_defined_operator(s->cur)) {
            copy_defined_operator(s);
        } else {
            // As invoke_macro, but a word that invokes nothing is written
            // from its lookup name, not read a second time.
            const arg_store::mark before = arguments.top;
            const text_scanner start = *s;
            char name[LOOKUP_LENGTH + 1];
            const size_t length = read_lookup_name(s, name);
            macro_def* found = idle_macro(name);
            macro_def* invoked = found ? invoke_idle(s, start, found) : nullptr;
            if (invoked) {
                // The body is read next, as a frame of its own; s stands
                // after the invocation for when it has ended.
                expansions.push(text_scanner{invoked->body, nullptr, invoked}, before);
            } else if (!found && length <= LOOKUP_LENGTH) {
                // s stands after the word, as the copy below would leave it.
                for (size_t i = 0; i < length; ++i)
                    put_char(name[i]);
            } else {
                *s = start;
                while (is_ident_char(peek_char(s)))
                    put_char(next_char(s));
            }
        }
    }
}

int16_t expand_line(char* out, int16_t capacity, const char* text, int16_t if_mode)
{
    out_pos = out;
    out_room = static_cast<uint16_t>(capacity - 1);
    const size_t outer_count = expansions.count;
    try {
        expand_text(text, nullptr, if_mode);
    } catch (const expansion_abandoned&) {
        // Every macro under way goes idle, so that later lines expand it.
        while (expansions.count > outer_count) {
            macro_def* m = expansions.frames[--expansions.count].macro;
            if (m)
                release_macro(m);
        }
        arguments.give_back(expansions.marks[outer_count]);
        *out_pos = '\0';
        report_msg(SEV_ERROR, "Line after macro expansion too long");
        return 1;
    }
    *out_pos = '\0';
    return 0;
}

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

#include "fusedec/floor/compiler.h"
#include "fusedec/floor/grow_buffer.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/macrotab/macro_table.h"
#include "fusedec/preproc/macro_defs.h"
#include "fusedec/preproc/pp_limits.h"
#include "fusedec/preproc/text_helpers.h"
#include "fusedec/preproc/text_scanner.h"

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

    grow_buffer<block> blocks;
    mark top{0, 0};

    ~arg_store()
    {
        for (size_t i = 0; i < blocks.count; ++i)
            std::free(blocks.items[i].text);
    }

    // Room for size bytes: in the block being filled, else in the next one,
    // which is all free. A free block too small for the request is freed with
    // those after it and a block large enough takes its place, so the store
    // grows to the largest need of a line rather than adding up over lines.
    // Block sizes are powers of two, so growing arguments replace a block only
    // a few times.
    char* take(size_t size)
    {
        if (top.block < blocks.count && blocks.items[top.block].size - top.used >= size) {
            char* text = blocks.items[top.block].text + top.used;
            top.used += size;
            return text;
        }
        const size_t next = blocks.count == 0 ? 0 : top.block + 1;
        if (next < blocks.count && blocks.items[next].size >= size) {
            top = mark{next, size};
            return blocks.items[next].text;
        }
        for (size_t i = next; i < blocks.count; ++i)
            std::free(blocks.items[i].text);
        blocks.count = next;
        size_t block_size = BLOCK_SIZE;
        while (block_size < size)
            block_size *= 2;
        blocks.push(block{check_mem(static_cast<char*>(std::malloc(block_size))), block_size});
        top = mark{blocks.count - 1, size};
        return blocks.items[top.block].text;
    }

    // Gives back everything taken since the store stood at m.
    void give_back(mark m) { top = m; }
};

arg_store arguments;

// The texts being read, innermost last: the source text at the bottom, then
// the body of each macro being expanded, each with the mark of the argument
// store from before its invocation. Kept between lines, so a line costs no
// allocation once the stack has grown to the deepest nesting seen.
//
// A body that ends with an invocation (a chain of macros, each naming the
// next) has nothing left to read once that invocation is made: its frame is
// given to the invoked body, and its macro, which stays busy until that body
// has ended, goes on the stack of forwarded macros. A chain as long as the
// header then takes one pointer a level instead of a frame.
struct expansion_frame {
    text_scanner scanner;
    arg_store::mark mark;
    size_t forwarded;  // the forwarded macros below this frame's own
};
grow_buffer<expansion_frame> expansions;
grow_buffer<macro_def*> forwarded;

// How many frames, or forwarded macros, below the one that ends the
// unwinding asks for memory.
constexpr size_t UNWIND_AHEAD = 16;

// Arguments are collected in one scratch buffer, kept from one invocation to
// the next and grown as needed, so an argument of any length is kept whole;
// each argument is then copied into the argument store. One buffer serves
// every argument because collecting expands nothing: no other argument is
// collected while one is.
grow_buffer<char> collected_arg;

}  // namespace

// The word last read by invoke_macro: its first 32 characters and a
// terminator, the length of the whole word, and the scanner just after it.
// A word that invokes nothing is written from here rather than read twice.
static char lookup_name[LOOKUP_LENGTH + 1];
static size_t lookup_word_length = 0;
static text_scanner after_word;

// Hands the next count characters to sink, moving past them.
template <typename Sink>
static void read_chars(text_scanner* s, size_t count, Sink sink)
{
    for (; count > 0; --count) {
        const char c = peek_char(s);
        step_past(s);
        sink(c);
    }
}

static void put_char(char c)
{
    if (out_room == 0)
        throw expansion_abandoned{};
    --out_room;
    *out_pos++ = c;
}

// Writes the literal whose quote the scanner stands at, moving past it. When
// the room suffices for the whole literal it is checked once, not for each
// character.
static void write_literal(text_scanner* s)
{
    const size_t length = scan_literal_len(s);
    if (length > out_room) {
        read_chars(s, length, put_char);  // abandons the expansion when the room is gone
        return;
    }
    out_room = static_cast<uint16_t>(out_room - length);
    for (size_t n = length; n > 0; --n) {
        *out_pos++ = peek_char(s);
        step_past(s);
    }
}

// Whether c goes out as it stands, one character of its own: not a word
// character, not a quote, and a byte the scanner need not settle.
static bool is_plain(char c)
{
    return !(char_classes[static_cast<unsigned char>(c)] & (CLASS_CONTROL | CLASS_IDENT | CLASS_QUOTE));
}

// Writes the run of plain characters that the scanner stands at (it gave the
// first), moving past them, with the output's position and room kept in
// locals for the run: operators, brackets and blanks between words are most
// of what a line of macro calls writes. The run stops at a byte the scanner
// must settle (a marker, the end of an argument or of the text), which it
// then does.
static void write_plain_run(text_scanner* s)
{
    const char* in = s->cur;
    char* out = out_pos;
    uint16_t room = out_room;
    do {
        if (room == 0) {
            out_pos = out;
            out_room = 0;
            throw expansion_abandoned{};
        }
        --room;
        *out++ = *in++;
    } while (is_plain(*in));
    out_pos = out;
    out_room = room;
    s->cur = in;
    if (static_cast<unsigned char>(*in) < 32)
        scan_peek(s);
}

static void skip_blanks(text_scanner* s)
{
    while (is_blank(peek_char(s)))
        next_char(s);
}

// Clears the busy mark of m. Its argument texts are given back to the
// argument store with the frame of its body.
static void release_macro(macro_def* m) { m->arg_slots[0] = nullptr; }

// Ends the innermost frame: its macro and those forwarded to it go idle, and
// the arguments taken since its invocation go back to the store.
static void pop_frame()
{
    const expansion_frame frame = expansions.pop();
    if (frame.scanner.macro)
        release_macro(frame.scanner.macro);
    // The records of a long chain were last touched long ago, each a miss:
    // those some macros ahead are asked for while one is released.
    macro_def** const first = forwarded.items + frame.forwarded;
    for (macro_def** m = forwarded.items + forwarded.count; m != first;) {
        --m;
        if (static_cast<size_t>(m - first) >= UNWIND_AHEAD)
            prefetch(m[-static_cast<ptrdiff_t>(UNWIND_AHEAD)]);
        release_macro(*m);
    }
    forwarded.count = frame.forwarded;
    arguments.give_back(frame.mark);
}

// Reads one argument up to the ',' or ')' that ends it at bracket depth 0,
// which is left unread, or to the end of the text. Gives that delimiter, or 0.
static char collect_argument(text_scanner* s, grow_buffer<char>* arg)
{
    int depth = 0;
    for (;;) {
        const char c = peek_char(s);
        if (c == '\0')
            return '\0';
        if (c == '"' || c == '\'') {
            // Commas and brackets inside a literal count for nothing.
            read_chars(s, scan_literal_len(s), [arg](char lc) { arg->push(lc); });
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
        step_past(s);
        arg->push(c);
    }
}

// The collected argument as a copy in the argument store, or empty_text; the
// buffer is empty again afterwards.
static const char* keep_argument(grow_buffer<char>* arg)
{
    if (arg->count == 0)
        return empty_text;
    char* kept = arguments.take(arg->count + 1);
    std::memcpy(kept, arg->items, arg->count);
    kept[arg->count] = '\0';
    arg->count = 0;
    return kept;
}

// Reads the word at s into the lookup name, moving past the whole of it.
static inline void read_lookup_name(text_scanner* s)
{
    size_t length = 0;
    for (char c; is_ident_char(c = peek_char(s)); step_past(s)) {
        if (length < LOOKUP_LENGTH)
            lookup_name[length] = c;
        ++length;
    }
    lookup_name[length < LOOKUP_LENGTH ? length : LOOKUP_LENGTH] = '\0';
    lookup_word_length = length;
    after_word = *s;
}

// The rest of an invocation of the function-like macro m, whose name the
// scanner has just passed: m made busy with its arguments collected, or null,
// with the scanner back at start, when no argument list follows.
static macro_def*
invoke_with_arguments(text_scanner* s, const text_scanner& start, macro_def* m)
{
    skip_blanks(s);
    if (peek_char(s) != '(') {
        *s = start;
        return nullptr;
    }

    int arg_index = 0;
    for (;;) {
        next_char(s);  // the '(' before the first argument, the ',' before the others
        collected_arg.count = 0;
        const char delimiter = collect_argument(s, &collected_arg);
        if (arg_index < m->param_count)
            m->arg_slots[arg_index] = keep_argument(&collected_arg);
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

// At the start of a word: the macro it invokes, made busy with its arguments
// collected, the scanner then standing after the invocation. Null when the
// word invokes nothing (no such macro, a busy one, or a function-like one
// without an argument list); the scanner then stands where it stood.
static inline macro_def* invoke_macro(text_scanner* s)
{
    const text_scanner start = *s;
    read_lookup_name(s);
    macro_def* m = static_cast<macro_def*>(*find_link(&macro_table, lookup_name));
    if (!m || m->arg_slots[0]) {
        *s = start;
        return nullptr;
    }
    if (m->param_count == 0) {
        m->arg_slots[0] = empty_text;
        return m;
    }
    return invoke_with_arguments(s, start, m);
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

// Expands one text, nested macro bodies included, at out_pos. m is the macro
// whose body text is (null for a source text); it is idle again when the
// text has ended. A body is read as a frame of its own on the stack of
// expansions rather than by a recursive call. Only expand_line calls it: it
// sets up the output and catches the abandoning of an expansion that runs
// out of room.
static void expand_text(const char* text, macro_def* m, int16_t if_mode)
{
    const size_t outer_count = expansions.count;
    expansions.push(expansion_frame{text_scanner{text, nullptr, m}, arguments.top, forwarded.count});
    while (expansions.count > outer_count) {
        expansion_frame* frame = &expansions.items[expansions.count - 1];
        text_scanner* s = &frame->scanner;
        const char c = peek_char(s);
        if (c == '\0') {
            // An ended text hands back to the one that invoked it. In a deep
            // nesting (macros whose bodies go on after an invocation) the
            // place and the macro of each frame below were last touched long
            // ago: those of a frame some levels down are asked for now, so
            // the unwinding finds them in the cache when it gets there.
            if (expansions.count > outer_count + UNWIND_AHEAD) {
                const text_scanner& deeper = expansions.items[expansions.count - 1 - UNWIND_AHEAD].scanner;
                prefetch(deeper.cur);
                if (deeper.macro)
                    prefetch(&deeper.macro->arg_slots);
            }
            pop_frame();
        } else if (c == '"' || c == '\'') {
            // A literal goes out unchanged; nothing in it is looked up.
            write_literal(s);
        } else if (!is_ident_char(c)) {
            write_plain_run(s);
        } else if (if_mode && at_defined_operator(s->cur)) {
            copy_defined_operator(s);
        } else {
            const arg_store::mark before = arguments.top;
            macro_def* invoked = invoke_macro(s);
            if (invoked) {
                // The body is read next; s stands after the invocation for
                // when it has ended, unless nothing is left there: then the
                // body takes this frame, with the arguments taken so far.
                if (peek_char(s) == '\0' && expansions.count > outer_count + 1) {
                    if (s->macro)
                        forwarded.push(s->macro);
                    frame->scanner = text_scanner{invoked->body, nullptr, invoked};
                } else {
                    expansions.push(expansion_frame{text_scanner{invoked->body, nullptr, invoked}, before,
                                                    forwarded.count});
                }
            } else if (const size_t length = lookup_word_length; length <= LOOKUP_LENGTH) {
                // The word goes out unchanged, from its lookup name.
                *s = after_word;
                for (size_t i = 0; i < length; ++i)
                    put_char(lookup_name[i]);
            } else {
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
        while (expansions.count > outer_count)
            pop_frame();
        *out_pos = '\0';
        report_msg(SEV_ERROR, "Line after macro expansion too long");
        return 1;
    }
    *out_pos = '\0';
    return 0;
}

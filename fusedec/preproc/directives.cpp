// The preprocessor's main loop. It pulls logical lines from the source
// reader, carries out directive lines on the spot, drops the lines of groups
// a conditional excludes and blank lines, and hands back the first remaining
// line macro-expanded. It owns the conditional state and its stack.
#include "fusedec/preproc/directives.h"

#include <cstring>

#include "fusedec/expr/eval_expr.h"
#include "fusedec/floor/platform.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/preproc/include_files.h"
#include "fusedec/preproc/macro_defs.h"
#include "fusedec/preproc/macro_expand.h"
#include "fusedec/preproc/source_reader.h"
#include "fusedec/preproc/text_helpers.h"

int16_t cond_state = COND_OUTSIDE;
int16_t cond_stack[COND_LIMIT];
uint8_t cond_depth = 0;

// The directive words in the order they are compared. The first six are
// obeyed in every state, the rest only in active ones.
enum directive_kind {
    DIR_IF,
    DIR_IFDEF,
    DIR_IFNDEF,
    DIR_ELSE,
    DIR_ELIF,
    DIR_ENDIF,
    DIR_DEFINE,
    DIR_UNDEF,
    DIR_INCLUDE,
    DIR_PRAGMA,
    DIR_ERROR,
    DIR_LINE,
    DIR_COUNT
};
static const char* const directive_words[DIR_COUNT] = {
    "if", "ifdef", "ifndef", "else", "elif", "endif",
    "define", "undef", "include", "pragma", "error", "line",
};

static bool word_is(const char* word, size_t length, const char* expected)
{
    return std::strlen(expected) == length && std::memcmp(word, expected, length) == 0;
}

static int find_directive(const char* word, size_t length)
{
    for (int kind = 0; kind < DIR_COUNT; ++kind)
        if (word_is(word, length, directive_words[kind]))
            return kind;
    return DIR_COUNT;
}

static bool cond_active()
{
    return cond_state == COND_OUTSIDE || cond_state == COND_TAKING || cond_state == COND_ELSE;
}

// Skips a conditional opened inside a skipped group, all its branches
// included, up to its own #endif. The nesting inside it has no limit.
static int16_t skip_nested_conditional()
{
    long level = 1;
    while (level > 0) {
        if (src_next_line() != 0) {
            report_msg(SEV_ERROR, "Unexpected EOF in conditional");
            return 1;
        }
        const char* text = line_buf;
        skip_blanks(&text);
        if (*text != '#')
            continue;
        ++text;
        skip_blanks(&text);
        const size_t length = std::strcspn(text, " \t");
        if (word_is(text, length, "if") || word_is(text, length, "ifdef") ||
            word_is(text, length, "ifndef"))
            ++level;
        else if (word_is(text, length, "endif"))
            --level;
    }
    return 0;
}

// Opens a conditional whose condition gave truth (0 or 1). Inside a skipped
// group the new conditional is skipped whole, up to its own #endif: 1 when
// the input ended first, else 0. A 33rd level in an active group is fatal.
static int16_t cond_open(int16_t truth)
{
    switch (cond_state) {
    case COND_OUTSIDE:
        cond_stack[0] = COND_OUTSIDE;
        cond_depth = 1;
        cond_state = static_cast<int16_t>(COND_SEEKING + truth);
        return 0;
    case COND_TAKING:
    case COND_ELSE:
        if (cond_depth == COND_LIMIT) {
            report_msg(SEV_FATAL, "Conditional nested too deeply");
            return 1;  // not reached: a fatal message ends the run
        }
        cond_stack[cond_depth++] = cond_state;
        cond_state = static_cast<int16_t>(COND_SEEKING + truth);
        return 0;
    default:
        return skip_nested_conditional();
    }
}

void cond_reset()
{
    cond_state = COND_OUTSIDE;
    cond_depth = 0;
    std::memset(cond_stack, 0, sizeof cond_stack);
}

// Whether the expression of an #if or #elif operand is nonzero.
static int16_t condition_truth(char* work_buf, const char* operand)
{
    expand_line(work_buf, LINE_CAPACITY, operand, 1);
    return eval_expr(work_buf) != 0 ? 1 : 0;
}

static void else_or_elif(int kind, char* work_buf, const char* operand)
{
    const bool is_else = kind == DIR_ELSE;
    switch (cond_state) {
    case COND_SEEKING:
        if (is_else)
            cond_state = COND_ELSE;
        else if (condition_truth(work_buf, operand))
            cond_state = COND_TAKING;
        return;
    case COND_TAKING:
    case COND_DONE:
        // After a taken branch, further #elif lines and the first #else pass
        // in silence; the #else is remembered so a second one is misplaced.
        cond_state = is_else ? COND_DONE_AFTER_ELSE : COND_DONE;
        return;
    default:
        report_msg(SEV_ERROR, "Misplaced %s directive", directive_words[kind]);
        return;
    }
}

// #line: the first word is the number of the next line, the second (quotes
// and angle brackets falling away) the name shown in messages.
static void line_directive(char* work_buf, const char* operand)
{
    expand_line(work_buf, LINE_CAPACITY, operand, 0);
    char* cursor = work_buf + std::strspn(work_buf, " \t");
    if (*cursor == '\0') {
        report_msg(SEV_WARNING, "Missing line number in 'line' directive");
        return;
    }
    char* number = cursor;
    cursor += std::strcspn(cursor, " \t");
    if (*cursor)
        *cursor++ = '\0';
    const uint16_t line = static_cast<uint16_t>(str_to_long(number, nullptr, 10));
    // The next physical line read carries the number given.
    src_line = static_cast<int16_t>(static_cast<uint16_t>(line - 1));

    static const char name_delimiters[] = "\"' \t<>";
    cursor += std::strspn(cursor, name_delimiters);
    if (*cursor) {
        cursor[std::strcspn(cursor, name_delimiters)] = '\0';
        src_name = cursor;
    }
}

static void error_directive(char* work_buf, const char* operand)
{
    expand_line(work_buf, LINE_CAPACITY, operand, 0);
    const char* text = work_buf;
    skip_blanks(&text);
    // The text is the user's: it is shown as written, never read as a format.
    if (*text)
        report_msg(SEV_ERROR, "%s", text);
    else
        report_msg(SEV_ERROR, "User error");
}

// Carries out one directive line: 1 when the input ended while a nested
// conditional was skipped, else 0.
static int16_t run_directive(int kind, char* work_buf, char* operand)
{
    switch (kind) {
    case DIR_IF:
        return cond_open(condition_truth(work_buf, operand));
    case DIR_IFDEF:
        return cond_open(pp_defined(operand) != nullptr ? 1 : 0);
    case DIR_IFNDEF:
        return cond_open(pp_defined(operand) == nullptr ? 1 : 0);
    case DIR_ELSE:
    case DIR_ELIF:
        else_or_elif(kind, work_buf, operand);
        return 0;
    case DIR_ENDIF:
        if (cond_state == COND_OUTSIDE) {
            report_msg(SEV_ERROR, "Misplaced endif directive");
        } else {
            --cond_depth;
            cond_state = cond_stack[cond_depth];
        }
        return 0;
    default:
        break;
    }
    if (!cond_active())
        return 0;
    switch (kind) {
    case DIR_DEFINE:
        define_macro(operand);
        break;
    case DIR_UNDEF:
        undef_macro(operand);
        break;
    case DIR_INCLUDE:
        pp_include(operand);
        break;
    case DIR_PRAGMA:
        expand_line(work_buf, LINE_CAPACITY, operand, 0);
        pp_pragma(work_buf);
        break;
    case DIR_ERROR:
        error_directive(work_buf, operand);
        break;
    case DIR_LINE:
        line_directive(work_buf, operand);
        break;
    default:
        break;
    }
    return 0;
}

int16_t pp_get_line(char* output, int16_t capacity)
{
    // Expanded operands of #if, #elif, #pragma, #error and #line.
    char work_buf[LINE_CAPACITY];
    for (;;) {
        if (src_next_line() != 0) {
            if (cond_state != COND_OUTSIDE)
                report_msg(SEV_ERROR, "Unexpected EOF in conditional");
            return 1;
        }
        char* text = line_buf;
        skip_blanks(&text);
        if (*text == '\0')
            continue;  // blank lines are never returned

        if (*text == '#') {
            char* word = text + 1;
            skip_blanks(&word);
            char* word_end = word;
            while (is_ident_char(*word_end))
                ++word_end;
            // A word followed by anything but a blank or the end makes no
            // directive: the line is ordinary.
            if (*word_end == '\0' || is_blank(*word_end)) {
                const int kind = find_directive(word, static_cast<size_t>(word_end - word));
                if (kind != DIR_COUNT) {
                    char* operand = word_end;
                    skip_blanks(&operand);
                    if (run_directive(kind, work_buf, operand) != 0)
                        return 1;
                    continue;  // directive lines are never returned
                }
                // Any other word: an ordinary line, the blank after the word
                // written as a space.
                if (*word_end)
                    *word_end = ' ';
            }
        }

        if (!cond_active())
            continue;
        // A line too long after expansion is returned cut; the expansion
        // has reported it.
        expand_line(output, capacity, line_buf, 0);
        return 0;
    }
}

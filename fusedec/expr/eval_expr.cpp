// The #if and #elif expression evaluator: a small recursive-descent parser
// over the expanded directive text that computes as it reads, in unsigned
// 16-bit arithmetic. It never stops early: every fault is reported as an
// error, evaluation goes on, and a value always comes back.
#include "fusedec/expr/eval_expr.h"

#include <cstring>

#include "fusedec/floor/platform.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/preproc/macro_defs.h"
#include "fusedec/preproc/pp_limits.h"
#include "fusedec/preproc/text_helpers.h"

namespace {

// The binary operators, with the end of a group and the end of the text.
enum expr_op : uint8_t {
    OP_NONE,   // no operator: the expression ends
    OP_CLOSE,  // ")": the end of a group
    OP_LOG_OR,
    OP_LOG_AND,
    OP_BIT_OR,
    OP_BIT_XOR,
    OP_BIT_AND,
    OP_EQ,
    OP_NE,
    OP_LT,
    OP_GT,
    OP_LE,
    OP_GE,
    OP_SHL,
    OP_SHR,
    OP_ADD,
    OP_SUB,
    OP_MUL,
    OP_DIV,
    OP_MOD,
};

// A value and the operator that ended the expression giving it.
struct expr_result {
    uint16_t value;
    expr_op op;
};

// The next character to read; the text itself is never changed.
const char* expr_pos = nullptr;
// What read_word found after the last word: 0 when the text ended before any
// word; a space when the text ended or another word began after the word (the
// position then stays in front of that word); otherwise the first non-blank
// character after the word, already consumed.
char pending_char = 0;
// The last word read, cut to its first 79 characters.
char expr_word[EXPR_WORD_MAX + 1] = "";

int precedence(expr_op op)
{
    switch (op) {
    case OP_MUL: case OP_DIV: case OP_MOD: return 10;
    case OP_ADD: case OP_SUB: return 9;
    case OP_SHL: case OP_SHR: return 8;
    case OP_LT: case OP_GT: case OP_LE: case OP_GE: return 7;
    case OP_EQ: case OP_NE: return 6;
    case OP_BIT_AND: return 5;
    case OP_BIT_XOR: return 4;
    case OP_BIT_OR: return 3;
    case OP_LOG_AND: return 2;
    case OP_LOG_OR: return 1;
    case OP_NONE: case OP_CLOSE: break;
    }
    return 0;
}

// a op b in unsigned 16-bit arithmetic. The operands are widened to 32 bits
// first, so that neither products nor shifts go through a signed int.
uint16_t apply_binary(uint16_t left, expr_op op, uint16_t right, bool report)
{
    const uint32_t a = left;
    const uint32_t b = right;
    switch (op) {
    case OP_MUL: return static_cast<uint16_t>(a * b);
    case OP_DIV:
    case OP_MOD:
        if (b == 0) {
            if (report)
                report_msg(SEV_ERROR, "Division by zero");
            return 0;
        }
        return static_cast<uint16_t>(op == OP_DIV ? a / b : a % b);
    case OP_ADD: return static_cast<uint16_t>(a + b);
    case OP_SUB: return static_cast<uint16_t>(a - b);
    // Every bit leaves a 16-bit value after 16 places, so larger shifts give 0.
    case OP_SHL: return b >= 16 ? 0 : static_cast<uint16_t>(a << b);
    case OP_SHR: return b >= 16 ? 0 : static_cast<uint16_t>(a >> b);
    case OP_LT: return a < b;
    case OP_GT: return a > b;
    case OP_LE: return a <= b;
    case OP_GE: return a >= b;
    case OP_EQ: return a == b;
    case OP_NE: return a != b;
    case OP_BIT_AND: return static_cast<uint16_t>(a & b);
    case OP_BIT_XOR: return static_cast<uint16_t>(a ^ b);
    case OP_BIT_OR: return static_cast<uint16_t>(a | b);
    case OP_LOG_AND: return a != 0 && b != 0;
    case OP_LOG_OR: return a != 0 || b != 0;
    case OP_NONE: case OP_CLOSE: break;
    }
    return 0;
}

void read_word()
{
    skip_blanks(&expr_pos);
    if (*expr_pos == '\0') {
        pending_char = 0;
        expr_word[0] = '\0';
        return;
    }
    int length = 0;
    for (; is_ident_char(*expr_pos); ++expr_pos)
        if (length < EXPR_WORD_MAX)
            expr_word[length++] = *expr_pos;
    expr_word[length] = '\0';
    skip_blanks(&expr_pos);
    if (*expr_pos == '\0' || is_ident_char(*expr_pos)) {
        pending_char = ' ';
    } else {
        pending_char = *expr_pos;
        ++expr_pos;
    }
}

// The operator spelt by pending_char and, for the two-character ones, the
// character at the position.
expr_op read_operator(bool report)
{
    switch (pending_char) {
    case '\0': case ' ': return OP_NONE;
    case '*': return OP_MUL;
    case '/': return OP_DIV;
    case '%': return OP_MOD;
    case '+': return OP_ADD;
    case '-': return OP_SUB;
    case '^': return OP_BIT_XOR;
    case ')': return OP_CLOSE;
    default: break;
    }
    static const struct {
        char first, second;
        expr_op op;
    } pairs[] = {
        {'&', '&', OP_LOG_AND}, {'<', '<', OP_SHL}, {'!', '=', OP_NE}, {'<', '=', OP_LE},
        {'=', '=', OP_EQ},      {'>', '=', OP_GE},  {'>', '>', OP_SHR}, {'|', '|', OP_LOG_OR},
    };
    for (const auto& pair : pairs) {
        if (pending_char == pair.first && *expr_pos == pair.second) {
            ++expr_pos;
            return pair.op;
        }
    }
    switch (pending_char) {
    case '<': return OP_LT;
    case '>': return OP_GT;
    case '|': return OP_BIT_OR;
    case '&': return OP_BIT_AND;
    default: break;
    }
    // pending_char stays, so each enclosing expression meets it again and ends.
    if (report)
        report_msg(SEV_ERROR, "Unknown op-code '%c'", pending_char);
    return OP_NONE;
}

// Passes over a word standing right after a closing parenthesis or quote, so
// that pending_char holds what follows.
void read_past_close(bool report)
{
    read_word();
    if (expr_word[0] != '\0' && report)
        report_msg(SEV_ERROR, "Operation before '%s' omited", expr_word);
}

// The character an escape stands for, or -1 when the escape is unknown.
int escaped_char(char after_backslash)
{
    switch (after_backslash) {
    case '\\': return '\\';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return -1;
    }
}

// At an opening quote: the sum of the codes of the constant's first two
// characters.
uint16_t read_char_const(bool report)
{
    ++expr_pos;
    int count = 0;
    uint16_t value = 0;
    while (*expr_pos != '\0' && *expr_pos != '\'') {
        int code = static_cast<unsigned char>(*expr_pos++);
        if (code == '\\') {
            // A backslash that ends the text stands for nothing.
            if (*expr_pos == '\0')
                break;
            const char after = *expr_pos++;
            code = escaped_char(after);
            if (code < 0) {
                report_msg(SEV_ERROR, "Unknown '\\%c' sequence", after);
                continue;
            }
        }
        if (count < 2)
            value = static_cast<uint16_t>(value + code);
        ++count;
    }
    if (count == 0 && report)
        report_msg(SEV_ERROR, "Character constant omited");
    if (count > 2 && report)
        report_msg(SEV_ERROR, "Character constant too long");
    if (*expr_pos == '\'')
        ++expr_pos;
    read_past_close(report);
    return value;
}

// The value of the number that expr_word begins with.
uint16_t read_number(bool report)
{
    const char* end = nullptr;
    const int32_t number = str_to_long(expr_word, &end, 0);
    if (*end != '\0' && report)
        report_msg(SEV_ERROR, "Extra symbols in number representation (%s) detected", expr_word);
    // The low 16 bits; the conversion through unsigned keeps it well defined.
    return static_cast<uint16_t>(static_cast<uint32_t>(number));
}

// After the word "defined", with c1 the character that followed it: 1 when the
// name after it is a macro, else 0.
uint16_t read_defined(char c1, bool report)
{
    if (report && c1 != ' ' && c1 != '(')
        report_msg(SEV_ERROR, "One of '%s' expected", " (");
    read_word();
    const uint16_t value = pp_defined(expr_word) != nullptr;
    if (c1 == '(') {
        if (report && pending_char != ')')
            report_msg(SEV_ERROR, "'%c' expected", ')');
        if (pending_char == ')')
            read_past_close(report);
    }
    return value;
}

expr_result parse_expression(bool report);

uint16_t parse_operand(bool report)
{
    skip_blanks(&expr_pos);
    const char c = *expr_pos;
    if (c == '\0') {
        if (report)
            report_msg(SEV_ERROR, "Operand expected");
        // No operator follows: the expression ends here.
        pending_char = 0;
        return 0;
    }
    if (c == '!' || c == '~' || c == '-' || c == '+') {
        ++expr_pos;
        // The operand of a unary operator reports whatever the caller's flag.
        const uint16_t v = parse_operand(true);
        switch (c) {
        case '!': return v == 0;
        case '~': return static_cast<uint16_t>(~v);
        case '-': return static_cast<uint16_t>(0u - v);
        default: return v;
        }
    }
    if (c == '(') {
        ++expr_pos;
        const uint16_t v = parse_expression(report).value;
        if (report && pending_char != ')')
            report_msg(SEV_ERROR, "'%c' expected", ')');
        if (pending_char == ')')
            read_past_close(report);
        return v;
    }
    if (c == '\'')
        return read_char_const(report);
    if (is_ident_char(c)) {
        read_word();
        const char c1 = pending_char;
        if (expr_word[0] == 'd' && std::strcmp(expr_word, "defined") == 0)
            return read_defined(c1, report);
        if (is_digit(expr_word[0]))
            return read_number(report);
        // Any other name counts as 0.
        return 0;
    }
    if (report)
        report_msg(SEV_ERROR, "Unknown unary operation %c", c);
    ++expr_pos;
    return parse_operand(true);
}

// The right side of operator c, with a its left value: reads the operand and
// takes in every following operator that binds more tightly than c.
expr_result parse_binary(uint16_t a, expr_op c, bool report)
{
    expr_result right{parse_operand(report), read_operator(report)};
    // When the left value alone decides, the rest of the right side is still
    // evaluated, but quietly.
    if ((c == OP_LOG_AND && a == 0) || (c == OP_LOG_OR && a != 0))
        report = false;
    // Climbs only to tighter operators, so the depth stays within the number
    // of precedence levels for each group.
    while (precedence(right.op) > precedence(c))
        right = parse_binary(right.value, right.op, report);
    return {apply_binary(a, c, right.value, report), right.op};
}

expr_result parse_expression(bool report)
{
    expr_result result{parse_operand(report), read_operator(report)};
    while (result.op != OP_NONE && result.op != OP_CLOSE)
        result = parse_binary(result.value, result.op, report);
    return result;
}

}  // namespace

void reset_expr_state()
{
    expr_pos = nullptr;
    pending_char = 0;
    expr_word[0] = '\0';
}

uint16_t eval_expr(const char* text)
{
    reset_expr_state();
    expr_pos = text;
    const expr_result result = parse_expression(true);
    if (result.op != OP_NONE)
        report_msg(SEV_ERROR, "Extra symbols after expression encounted");
    // The text belongs to the caller: keep no pointer into it.
    expr_pos = nullptr;
    return result.value;
}

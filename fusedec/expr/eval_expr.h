// The value of an #if or #elif expression, after macro expansion.
#pragma once

#include <cstdint>

// Evaluates the expression text in unsigned 16-bit arithmetic, reporting each
// fault as an error; always gives a value.
uint16_t eval_expr(const char* text);

// Puts the evaluator's program-wide state back to its program-start values.
// Each eval_expr begins with it; tests and fuzz targets may call it too.
void reset_expr_state();

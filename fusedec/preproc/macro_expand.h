// Macro expansion of a text into a bounded buffer.
#pragma once

#include <cstdint>

// Expands text into out, writing at most capacity - 1 characters and a
// terminator. With if_mode set, "defined" and the name after it are copied
// unexpanded. Returns 0 when complete, 1 when the expansion did not fit
// ("Line after macro expansion too long"); out holds a terminated text either way.
int16_t expand_line(char* out, int16_t capacity, const char* text, int16_t if_mode);

// Program-wide state of the expansion in progress (one at a time): where the
// next output character goes, and how many more may be written.
extern char* out_pos;
extern uint16_t out_room;

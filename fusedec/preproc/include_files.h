// #include: finding, opening and stacking included files.
#pragma once

// Carries out one #include with the text after the directive word and its
// blanks; every failure is reported and leaves the current file in place.
void pp_include(char* operand);

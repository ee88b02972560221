// The one form of an error's text, so every message carries its line alike.
#include "jedconv/conv_error.h"

std::string error_text(const conv_error& error)
{
    if (error.line == 0)
        return error.what;
    return "line " + std::to_string(error.line) + ": " + error.what;
}

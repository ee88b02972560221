// The one form of an error's text, so every message carries its line alike.
#include "jedec/jedec_error.h"

std::string jedec_error_text(const jedec_error& error)
{
    if (error.line == 0)
        return error.what;
    return "line " + std::to_string(error.line) + ": " + error.what;
}

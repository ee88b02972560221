// fusedec's message lines as its reporter prints them, for tests that compare
// messages whole: "*<severity>* <position>: <text>" and "\n\a", where the
// position is the source name and line, as in "pins.h(7)".
#pragma once

#include <string>

inline std::string warning_line(const std::string& position, const std::string& text)
{
    return "*Warning* " + position + ": " + text + "\n\a";
}

inline std::string error_line(const std::string& position, const std::string& text)
{
    return "**Error** " + position + ": " + text + "\n\a";
}

inline std::string fatal_line(const std::string& position, const std::string& text)
{
    return "**Fatal** " + position + ": " + text + "\n\a";
}

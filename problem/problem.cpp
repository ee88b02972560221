// The one form of a problem's text, so every message carries its place alike.
#include "problem/problem.h"

#include <utility>

namespace fusekit {

bool failed(problem* error, std::string what, line_number line)
{
    if (error != nullptr) {
        error->what = std::move(what);
        error->file.clear();
        error->line = line;
    }
    return false;
}

std::string problem_text(const problem& p)
{
    if (p.line == 0)
        return p.file.empty() ? p.what : p.file + ": " + p.what;
    if (p.file.empty())
        return "line " + std::to_string(p.line) + ": " + p.what;
    return p.file + ":" + std::to_string(p.line) + ": " + p.what;
}

}  // namespace fusekit

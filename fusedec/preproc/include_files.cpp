// #include: works out the file name from the directive's operand, finds and
// opens the file, suspends the current file on the reader's stack and makes
// the new one current. Names are taken relative to the working directory.
// Each file opened is noted by its identity, so that no output of the run is
// written over it.
#include "fusedec/preproc/include_files.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "fusedec/floor/platform.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/preproc/macro_expand.h"
#include "fusedec/preproc/source_reader.h"
#include "fusedec/preproc/text_helpers.h"

std::string include_dirs;
std::set<file_identity> included_files;

static char path_buf[PATH_BUF_SIZE];

const char* search_include_dirs(const char* name)
{
    const size_t name_length = std::strlen(name);
    const char* entry = include_dirs.c_str();
    while (*entry) {
        const char* entry_end = std::strchr(entry, ';');
        if (!entry_end)
            entry_end = entry + std::strlen(entry);
        const size_t entry_length = static_cast<size_t>(entry_end - entry);
        if (entry_length > 0) {
            const char last = entry_end[-1];
            const bool needs_separator = last != '/' && last != '\\' && last != ':';
            const size_t path_length = entry_length + (needs_separator ? 1 : 0) + name_length;
            // A path that does not fit the buffer is passed over as not found.
            if (path_length < PATH_BUF_SIZE) {
                char* out = path_buf;
                std::memcpy(out, entry, entry_length);
                out += entry_length;
                if (needs_separator)
                    *out++ = '/';
                std::memcpy(out, name, name_length + 1);
                if (file_exists(path_buf))
                    return path_buf;
            }
        }
        entry = *entry_end ? entry_end + 1 : entry_end;
    }
    return nullptr;
}

void pp_include(char* operand)
{
    char expanded[INCLUDE_OPERAND_CAPACITY];
    if (*operand != '"' && *operand != '<') {
        // A macro whose body is a quoted or bracketed name may name the file.
        expand_line(expanded, INCLUDE_OPERAND_CAPACITY, operand, 0);
        operand = expanded;
    }
    if (*operand != '"' && *operand != '<') {
        report_msg(SEV_ERROR, "Bad file name format in include directive");
        return;
    }
    // Checked before the name is looked at, so it holds whether the file
    // exists or not.
    if (include_depth == INCLUDE_LIMIT) {
        report_msg(SEV_ERROR, "Include files nested too deeply");
        return;
    }

    const bool quoted = *operand == '"';
    char* name = operand + 1;
    skip_blanks(&name);
    // Blanks before the closing character belong to the name; text after it
    // is ignored.
    char* closer = std::strchr(name, quoted ? '"' : '>');
    if (closer)
        *closer = '\0';
    else
        report_msg(SEV_ERROR, "No file name ending");

    const char* path = nullptr;
    if (quoted && file_exists(name))
        path = name;
    else
        path = search_include_dirs(name);
    if (!path) {
        report_msg(SEV_ERROR, "Unable to open include file %s", name);
        return;
    }
    // A directory exists but does not open.
    text_file* stream = open_text(path);
    if (!stream) {
        report_msg(SEV_ERROR, "Can't open include file %s", name);
        return;
    }
    struct stat opened;
    if (fstat(fileno(stream->stream), &opened) == 0)
        included_files.insert(file_identity(opened.st_dev, opened.st_ino));

    include_frame& frame = include_stack[include_depth];
    frame.stream = src_file;
    frame.saved_name = check_mem(static_cast<char*>(std::malloc(src_name.size() + 1)));
    std::memcpy(frame.saved_name, src_name.c_str(), src_name.size() + 1);
    frame.saved_line = src_line;
    ++include_depth;

    src_file = stream;
    src_line = 0;
    src_name = path;
}

void include_reset()
{
    include_dirs.clear();
    included_files.clear();
}

// striphead's work: takes the data back out of a disk-file image. It reads the
// 17-byte header, then as many bytes as its length field gives, and writes those
// bytes alone to the named output; the other header fields and the padding after
// the data are never looked at.
#include "imagetools/strip_image.h"

#include "imagetools/image_input.h"
#include "imagetools/tr_header.h"
#include "safe_output/safe_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using fusekit::problem;
using fusekit::output::safe_output;
using fusekit::output::SAFE_OUTPUT_NOTE_SENTENCE;
using fusekit::output::safe_output_abandon;
using fusekit::output::safe_output_commit_noting;
using fusekit::output::safe_output_ignore_file_size_signal;
using fusekit::output::safe_output_same_file;
using fusekit::output::safe_output_start;
using fusekit::output::safe_output_write;

static tr_header hdr;  // the header read from the start of the input

static const char USAGE[] = "Usage: striphead <in file> <out file>";

// What --help prints after the usage line.
static const char HELP[] =
    "Takes the data out of a disk-file image, as addhead makes it, and writes it\n"
    "alone, without the header and the padding, to a file of its own.\n"
    "\n"
    "  <in file>    the image: a 17-byte header, then the data its length gives\n"
    "  <out file>   the file for the data, put in place only once complete\n"
    "  --help       print this help and end\n"
    "  --version    print the version and end\n"
    "\n"
    "Exit status: 0 when the data is written or for the usage line, 1 on failure.\n"
    "Manual page: striphead(1), read with: man striphead\n";

int striphead_main(int argc, char** argv)
{
    // A write past the file-size limit fails and is reported like any other.
    safe_output_ignore_file_size_signal();
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::puts(USAGE);
        std::fputs(HELP, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("striphead (fusekit) %s\n", FUSEKIT_VERSION);
        return 0;
    }
    if (argc < 3) {
        std::puts(USAGE);
        return 0;
    }
    f = open_input(argv[1]);
    if (f < 0) {
        std::printf("Unable to open input file %s\n", argv[1]);
        return 1;
    }
    rd(&hdr, sizeof hdr);

    uint16_t len = hdr.len;
    uint8_t* buf = len == 0 ? nullptr : static_cast<uint8_t*>(std::malloc(len));
    if (!buf) {
        std::puts("No memory");
        close(f);
        return 1;
    }
    rd(buf, len);
    close(f);

    // Written over its input, the output would leave only the bare data.
    if (safe_output_same_file(argv[1], argv[2])) {
        std::puts("Input and output are the same file");
        std::free(buf);
        return 1;
    }
    // The output replaces its target only once complete: a failed write
    // leaves an existing file as it was.
    safe_output out;
    problem error;
    if (!safe_output_start(&out, argv[2], &error)) {
        // The system's reason follows on a line of its own.
        std::printf("Unable to create output file %s\n%s: %s\n", argv[2], argv[2], error.what.c_str());
        std::free(buf);
        return 1;
    }
    const bool written = safe_output_write(&out, buf, len, nullptr);
    std::free(buf);
    if (!written) {
        std::puts("Error writing file");
        safe_output_abandon(&out);
        return 1;
    }
    // A write error that the system reports only at the close counts as well.
    std::string kept;
    if (!safe_output_commit_noting(&out, SAFE_OUTPUT_NOTE_SENTENCE, nullptr, &kept)) {
        std::puts("Error writing file");
        if (!kept.empty())
            std::puts(kept.c_str());
        return 1;
    }
    return 0;
}

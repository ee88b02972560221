// addhead: wraps one file into a disk-file image. The image is the 17-byte
// header that names the file as a code file, then the file's data padded with
// zeros to whole 256-byte sectors; it is written beside the input under the
// input's name up to its first ".", upper-cased, with the extension "$".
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
using fusekit::output::safe_output_start;
using fusekit::output::safe_output_write;

// The largest data an image can describe: 255 sectors, since sects is 8 bits.
constexpr unsigned MAX_DATA = 255 * SECTOR_SIZE;

static tr_header hdr;  // the header being built

static const char USAGE[] = "Usage: addhead <code file>";

// What --help prints after the usage line.
static const char HELP[] =
    "Wraps a file into a disk-file image beside it: a 17-byte header with a\n"
    "checksum, then the data padded to whole 256-byte sectors.\n"
    "\n"
    "  <code file>  the file to wrap, 65280 bytes at most: prog.bin gives PROG.$\n"
    "  --help       print this help and end\n"
    "  --version    print the version and end\n"
    "\n"
    "Exit status: 0 when the image is written; 1 for the usage line or when the\n"
    "file cannot be wrapped (no image is made); 255 when writing the image fails.\n"
    "Manual page: addhead(1), read with: man addhead\n";

// The image: written under a temporary name and put in place of its target
// only once complete, so a failed write leaves an existing file (the input
// itself, for an input named X.$) as it was.
static safe_output image;

// Writes exactly size bytes to f, the image. A short write or a failure is
// reported and drops the image (its temporary file goes), and the run goes
// on: a later write then fails too and is reported again, and the image is
// not put in place. f is marked closed, so no later write can land in a file
// that happens to get the same handle number.
static void wr(const void* buf, uint16_t size)
{
    if (!safe_output_write(&image, buf, size, nullptr)) {
        std::puts("Error writing file");
        safe_output_abandon(&image);
        f = -1;
    }
}

// The argument up to its first ".", or all of it: drive and directory parts
// stay, the first "." decides wherever it stands.
static std::string before_first_dot(const char* argument)
{
    return std::string(argument, std::strcspn(argument, "."));
}

// text with its ASCII letters from position from on made upper case.
static std::string upper_cased(std::string text, size_t from = 0)
{
    for (size_t i = from; i < text.size(); ++i)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
    return text;
}

// The file to create: the text before the first ".", then ".$". Only the part
// after the last "/" is upper-cased, so on a file system that tells case apart
// the image lands beside the input, in the directory as typed.
static std::string output_name(const char* argument)
{
    std::string path = before_first_dot(argument);
    size_t last = path.rfind('/');
    return upper_cased(path, last == std::string::npos ? 0 : last + 1) + ".$";
}

int main(int argc, char** argv)
{
    // A write past the file-size limit fails and is reported like any other.
    safe_output_ignore_file_size_signal();
    if (argc < 2) {
        std::puts(USAGE);
        return 1;
    }
    // Asked for, the help is an answer, not a complaint: status 0.
    if (std::strcmp(argv[1], "--help") == 0) {
        std::puts(USAGE);
        std::fputs(HELP, stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("addhead (fusekit) %s\n", FUSEKIT_VERSION);
        return 0;
    }
    const char* input = argv[1];
    f = open_input(input);
    if (f < 0) {
        std::printf("Unable to open input file %s\n", input);
        return 1;
    }

    int32_t length = file_length(f);
    if (length < 0) {
        std::puts("Error reading file");
        close(f);
        return 1;
    }
    // A longer file does not fit the 16-bit length and 8-bit sector count.
    if (length > static_cast<int32_t>(MAX_DATA)) {
        std::puts("Input file too long");
        close(f);
        return 1;
    }

    std::string base = upper_cased(before_first_dot(input));
    std::memset(hdr.name, ' ', sizeof hdr.name);
    std::memcpy(hdr.name, base.data(), base.size() < sizeof hdr.name ? base.size() : sizeof hdr.name);
    hdr.ext = 'C';
    hdr.start = 0;
    hdr.len = static_cast<uint16_t>(length);
    hdr.zero = 0;
    hdr.sects = static_cast<uint8_t>((hdr.len + SECTOR_SIZE - 1) / SECTOR_SIZE);
    cnt_chk(&hdr);

    // The buffer holds whole sectors, the padding zeroed, so the data goes out
    // in one write and no byte past the input's data is ever read.
    uint16_t image_data = static_cast<uint16_t>(hdr.sects * SECTOR_SIZE);
    uint8_t* buf = hdr.len == 0 ? nullptr : static_cast<uint8_t*>(std::calloc(image_data, 1));
    if (!buf) {
        std::puts("No memory");
        close(f);
        return 1;
    }
    rd(buf, hdr.len);
    close(f);

    std::string output = output_name(input);
    problem error;
    if (!safe_output_start(&image, output.c_str(), &error)) {
        // The system's reason follows on a line of its own.
        std::printf("Unable to create output file %s\n%s: %s\n", output.c_str(), output.c_str(), error.what.c_str());
        std::free(buf);
        return 1;
    }
    f = image.fd;
    wr(&hdr, sizeof hdr);
    wr(buf, image_data);
    std::free(buf);
    // After a failed write the image is already dropped.
    if (f < 0)
        return 255;
    std::string kept;
    if (!safe_output_commit_noting(&image, SAFE_OUTPUT_NOTE_SENTENCE, nullptr, &kept)) {
        // A copy over the old file that failed may have left it part
        // written: the user is told where the whole image is.
        if (!kept.empty()) {
            std::puts("Error writing file");
            std::puts(kept.c_str());
        }
        return 255;
    }
    return 0;
}

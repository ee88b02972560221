// addhead: wraps one file into a disk-file image. The image is the 17-byte
// header that names the file as a code file, then the file's data padded with
// zeros to whole 256-byte sectors; it is written beside the input under the
// input's name up to its first ".", upper-cased, with the extension "$".
#include "imagetools/tr_header.h"
#include "safe_output/safe_output.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The largest data an image can describe: 255 sectors, since sects is 8 bits.
constexpr unsigned MAX_DATA = 255 * SECTOR_SIZE;

static int f = -1;     // the handle in use: first the input's, then the output's
static tr_header hdr;  // the header being built

// The image: written under a temporary name and put in place of its target
// only once complete, so a failed write leaves an existing file (the input
// itself, for an input named X.$) as it was.
static safe_output image;

// Reads exactly size bytes from f. A short read or a failure ends the run.
static void rd(void* buf, uint16_t size)
{
    uint8_t* at = static_cast<uint8_t*>(buf);
    size_t left = size;
    while (left > 0) {
        ssize_t got = read(f, at, left);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            std::puts("Error reading file");
            close(f);
            std::exit(1);
        }
        at += got;
        left -= static_cast<size_t>(got);
    }
}

// Writes exactly size bytes to f. A short write or a failure is reported and
// drops the image (its temporary file goes), and the run goes on: a later
// write then fails too and is reported again, and the image is not put in
// place. f is marked closed, so no later write can land in a file that
// happens to get the same handle number.
static void wr(const void* buf, uint16_t size)
{
    const uint8_t* at = static_cast<const uint8_t*>(buf);
    size_t left = size;
    while (left > 0) {
        ssize_t put = write(f, at, left);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            std::puts("Error writing file");
            safe_output_abandon(&image);
            f = -1;
            return;
        }
        at += put;
        left -= static_cast<size_t>(put);
    }
}

// Opens a file for reading as a raw handle; a directory does not open.
static int open_input(const char* name)
{
    int handle = open(name, O_RDONLY);
    if (handle < 0)
        return -1;
    struct stat info;
    if (fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(handle);
        return -1;
    }
    return handle;
}

// The length of the file open on handle, as a signed 32-bit number: above
// 2147483647 counts as 2147483647; -1 when it cannot be taken.
static int32_t file_length(int handle)
{
    struct stat info;
    if (fstat(handle, &info) != 0)
        return -1;
    return info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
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
        std::puts("Usage: addhead <code file>");
        return 1;
    }
    // Asked for, the usage line is an answer, not a complaint: status 0.
    if (std::strcmp(argv[1], "--help") == 0) {
        std::puts("Usage: addhead <code file>");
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
    if (safe_output_start(&image, output.c_str()) != 0) {
        std::printf("Unable to create output file %s\n", output.c_str());
        std::free(buf);
        return 1;
    }
    f = image.fd;
    wr(&hdr, sizeof hdr);
    wr(buf, image_data);
    std::free(buf);
    // After a failed write the image is already dropped.
    return f >= 0 && safe_output_commit(&image) == 0 ? 0 : 255;
}

// Reading the images of a chip read as a ROM into bit planes, a piece at a
// time, and checking that the two readings agree with any output's behaviour.
#include "fusedec/frontend/rom_reading.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>

#include "fusedec/floor/platform.h"
#include "fusedec/frontend/input_files.h"

int rom_word_bytes(int data_lines)
{
    return (data_lines + 7) / 8;
}

uint64_t rom_used_bits(const rom_tables& tables)
{
    const uint64_t addresses = uint64_t{1} << tables.address_lines;
    return addresses >= 64 ? ~uint64_t{0} : (uint64_t{1} << addresses) - 1;
}

std::string rom_hex_address(uint64_t address)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%" PRIX64, address);
    return text;
}

namespace {

struct file_closer {
    void operator()(FILE* file) const { std::fclose(file); }
};
using open_file = std::unique_ptr<FILE, file_closer>;

// Opens an image and checks its length against the wiring's.
std::string open_image(const char* name, uint64_t expected, open_file* file)
{
    file->reset(open_binary(name));
    if (!*file)
        return std::string("Can't open input file ") + name;
    note_input_file(file->get());
    const int32_t length = file_length(file->get());
    if (length >= 0 && static_cast<uint64_t>(length) != expected)
        return std::string(name) + " has " + std::to_string(length) + " bytes; the wiring reads " +
               std::to_string(expected) + " (2^k words of the data lines' bytes)";
    return "";
}

// Reads exactly size bytes of the image at the current place; "" or why not.
std::string read_piece(FILE* file, const char* name, unsigned char* piece, size_t size, uint64_t expected)
{
    if (std::fread(piece, 1, size, file) == size)
        return "";
    if (std::ferror(file))
        return std::string("Can't read input file ") + name;
    return std::string(name) + " is shorter than the " + std::to_string(expected) +
           " bytes the wiring reads (2^k words of the data lines' bytes)";
}

}  // namespace

std::string read_rom_tables(const char* high_name, const char* low_name, int address_lines, int data_lines,
                            rom_tables* tables)
{
    const int word_bytes = rom_word_bytes(data_lines);
    const uint64_t addresses = uint64_t{1} << address_lines;
    const uint64_t expected = addresses * static_cast<uint64_t>(word_bytes);
    open_file high;
    open_file low;
    std::string problem = open_image(high_name, expected, &high);
    if (problem.empty() && low_name)
        problem = open_image(low_name, expected, &low);
    if (!problem.empty())
        return problem;

    const size_t plane_words = static_cast<size_t>((addresses + 63) / 64);
    tables->address_lines = address_lines;
    tables->lines.assign(static_cast<size_t>(data_lines), rom_line());
    for (rom_line& line : tables->lines) {
        line.high.assign(plane_words, 0);
        line.driven.assign(plane_words, 0);
    }

    // A piece is whole words of 64 addresses (or all of a smaller image).
    const uint64_t piece_addresses = std::min<uint64_t>(addresses, 4096);
    std::vector<unsigned char> high_piece(static_cast<size_t>(piece_addresses) * static_cast<size_t>(word_bytes));
    std::vector<unsigned char> low_piece(low_name ? high_piece.size() : 0);
    for (uint64_t first = 0; first < addresses; first += piece_addresses) {
        problem = read_piece(high.get(), high_name, high_piece.data(), high_piece.size(), expected);
        if (problem.empty() && low_name)
            problem = read_piece(low.get(), low_name, low_piece.data(), low_piece.size(), expected);
        if (!problem.empty())
            return problem;
        for (uint64_t i = 0; i < piece_addresses; ++i) {
            const uint64_t address = first + i;
            const unsigned char* high_word = &high_piece[static_cast<size_t>(i) * static_cast<size_t>(word_bytes)];
            const unsigned char* low_word =
                low_name ? &low_piece[static_cast<size_t>(i) * static_cast<size_t>(word_bytes)] : high_word;
            const uint64_t bit = uint64_t{1} << (address % 64);
            const size_t word = static_cast<size_t>(address / 64);
            for (int d = 0; d < data_lines; ++d) {
                const bool pulled_high = (high_word[d / 8] >> (d % 8)) & 1;
                const bool pulled_low = (low_word[d / 8] >> (d % 8)) & 1;
                if (!pulled_high && pulled_low)
                    return "At address " + rom_hex_address(address) + ", data line D" + std::to_string(d) +
                           " reads 0 pulled high and 1 pulled low, which no output gives";
                rom_line& line = tables->lines[static_cast<size_t>(d)];
                if (pulled_high)
                    line.high[word] |= bit;
                if (pulled_high == pulled_low)
                    line.driven[word] |= bit;
            }
        }
    }
    // A file whose length could not be taken (a pipe) must end here too.
    for (std::pair<FILE*, const char*> file : {std::make_pair(high.get(), high_name),
                                               std::make_pair(low.get(), low_name)}) {
        if (file.first && std::fgetc(file.first) != EOF)
            return std::string(file.second) + " is longer than the " + std::to_string(expected) +
                   " bytes the wiring reads (2^k words of the data lines' bytes)";
    }
    return "";
}

bool rom_has_undriven(const rom_tables& tables)
{
    const uint64_t used = rom_used_bits(tables);
    for (const rom_line& line : tables.lines)
        for (uint64_t word : line.driven)
            if ((word & used) != used)
                return true;
    return false;
}

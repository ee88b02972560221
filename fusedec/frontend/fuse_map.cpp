// Loading the fuse map and reading it as the PAL16L8's logic. The input may
// also be a JEDEC file or a packed fuse file, or with a device in effect a
// map of its fuses: these go to the device's reader.
#include "fusedec/frontend/fuse_map.h"

#include <cstdio>
#include <new>
#include <string>

#include "fusedec/floor/platform.h"
#include "fusedec/frontend/diagnostics.h"
#include "fusedec/frontend/fuse_device.h"
#include "fusedec/frontend/fuse_input.h"
#include "fusedec/frontend/input_files.h"

using fusekit::devices::device;
using fusekit::devices::device_logic;
using fusekit::devices::find_device;
using fusekit::devices::literal;
using fusekit::devices::PRODUCT_FALSE;
using fusekit::devices::read_device_logic;
using fusekit::devices::variable;

using fusekit::jedec::FORM_FUSE_MAP;
using fusekit::jedec::FORM_PACKED;
using fusekit::jedec::FORM_UNKNOWN;
using fusekit::jedec::FUSE_FILE_TOO_LARGE;
using fusekit::jedec::fuse_file_form;

std::vector<unsigned char> fuse_map;
// Read once and kept to the end of the process, which takes it whole: a
// destructor at exit would hand back its blocks one at a time.
map_logic& fuse_map_logic = *new map_logic();

const device& map_device()
{
    static const device& pal16l8 = *find_device("PAL16L8");
    return pal16l8;
}

static void read_input(const char* name)
{
    FILE* input = open_binary(name);
    if (!input)
        report_msg(SEV_FATAL, "Can't open input file %s", name);
    note_input_file(input);
    int32_t length = file_length(input);
    // The bytes are read before the length is judged: a JEDEC file is never
    // too short or too long. A map is judged by the length the file gives.
    input_bytes got = length < 0 ? input_bytes() : read_input_bytes(input, length);
    std::fclose(input);
    fuse_file_form form = got.form.form;
    const size_t map_size = static_cast<size_t>(map_device().fuse_count);
    // Without a device, whatever is not a fuse file of another form is the
    // PAL16L8's map, however long; a map of its size is one even where its
    // first bytes could be read as a packed file's count.
    bool bare_map = !fuse_device && (form == FORM_FUSE_MAP || form == FORM_UNKNOWN ||
                                     (form == FORM_PACKED && got.bytes.size() == map_size));
    if (got.too_large && !bare_map)
        report_msg(SEV_FATAL, "%s: %s", name, FUSE_FILE_TOO_LARGE);
    if (!bare_map) {
        if (form == FORM_UNKNOWN)
            report_msg(SEV_FATAL, "%s: not a JEDEC file, packed fuse file or fuse map: %s", name,
                       got.form.looks_like.c_str());
        if (form == FORM_FUSE_MAP)
            read_device_map(name, length, got.bytes);
        else
            read_fuse_file_input(name, got.bytes, form == FORM_PACKED);
        decode_device_fuses(name);
        return;
    }
    if (length < static_cast<int32_t>(map_size))
        report_msg(SEV_FATAL, "File %s too short", name);
    if (length > static_cast<int32_t>(map_size))
        report_msg(SEV_WARNING, "File %s too long. Extra data ignored.", name);
    if (got.bytes.size() < map_size)
        report_msg(SEV_FATAL, "Can't read input file!!!");
    fuse_map.assign(got.bytes.begin(), got.bytes.begin() + map_size);
    decode_fuse_map();
}

void read_fuse_map(const char* name)
{
    // An input can ask for up to a few times the size bound; where even that
    // is not to be had, the run ends as any failed allocation ends it.
    try {
        read_input(name);
    } catch (const std::bad_alloc&) {
        report_msg(SEV_FATAL, "Out of memory");
    }
}

// The map's fuses as JEDEC values (0 intact, where the byte is not zero),
// every column (polarity -1) or only the columns of one polarity (0 true, 1
// complemented), the others blown, so that no term holds an input twice. A
// row's columns come in pairs, true first, so the columns of a polarity are
// every other fuse of the map.
static std::vector<uint8_t> map_fuses(int polarity)
{
    const size_t count = fuse_map.size();
    const unsigned char* map = fuse_map.data();
    std::vector<uint8_t> fuses(count, 1);
    uint8_t* out = fuses.data();
    if (polarity < 0) {
        for (size_t fuse = 0; fuse < count; ++fuse)
            out[fuse] = map[fuse] != 0 ? 0 : 1;
    } else {
        for (size_t fuse = static_cast<size_t>(polarity); fuse < count; fuse += 2)
            out[fuse] = map[fuse] != 0 ? 0 : 1;
    }
    return fuses;
}

// The decoder cannot refuse the map: it is as long as the device, which has
// one mode and no setting to reserve. Its message is passed on all the same.
static void decode_map(int polarity, device_logic* logic)
{
    fusekit::problem error;
    if (!read_device_logic(map_device(), map_fuses(polarity), logic, &error))
        report_msg(SEV_FATAL, "%s", error.what.c_str());
}

void decode_fuse_map()
{
    decode_map(-1, &fuse_map_logic.whole);
    fuse_map_logic.by_polarity = false;
}

// The readings by polarity, made the first time a row needs them.
static void decode_by_polarity()
{
    if (fuse_map_logic.by_polarity)
        return;
    decode_map(0, &fuse_map_logic.true_columns);
    decode_map(1, &fuse_map_logic.complemented_columns);
    fuse_map_logic.by_polarity = true;
}

uint16_t fuse_count(const unsigned char* term)
{
    const int columns = map_device().columns;
    uint16_t count = 0;
    for (int fuse = 0; fuse < columns; ++fuse)
        count += term[fuse] & 1;
    return count;
}

const unsigned char* term_fuses(int row)
{
    return fuse_map.data() + row * map_device().columns;
}

// Marks the column of each literal of the row that one reading holds: the
// literal's variable tells the input that reads it, and its form, against
// what that input reads, the column.
static void mark_columns(const device_logic& logic, int row, std::vector<bool>* columns)
{
    for (const literal& one : logic.rows[static_cast<size_t>(row)].literals) {
        for (size_t input = 0; input < logic.inputs.size(); ++input) {
            const variable& read = logic.inputs[input].var;
            if (read.kind != one.var.kind || read.pin != one.var.pin)
                continue;
            bool complement_column = one.complemented != logic.inputs[input].inverted;
            (*columns)[2 * input + (complement_column ? 1 : 0)] = true;
        }
    }
}

std::vector<array_literal> term_literals(int row)
{
    std::vector<bool> columns(static_cast<size_t>(map_device().columns), false);
    if (fuse_map_logic.whole.rows[static_cast<size_t>(row)].kind != PRODUCT_FALSE) {
        mark_columns(fuse_map_logic.whole, row, &columns);
    } else {
        // Never true: its literals are read from the readings by polarity.
        decode_by_polarity();
        mark_columns(fuse_map_logic.true_columns, row, &columns);
        mark_columns(fuse_map_logic.complemented_columns, row, &columns);
    }
    std::vector<array_literal> literals;
    literals.reserve(columns.size());
    for (size_t column = 0; column < columns.size(); ++column)
        if (columns[column])
            literals.push_back({static_cast<int>(column / 2), column % 2 == 1});
    return literals;
}

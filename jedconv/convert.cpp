// The conversions, from the form of input to the bytes of output, and the
// proof that stands between a replacement's fuses and its file.
#include "jedconv/convert.h"

#include <algorithm>

#include "devices/device_choice.h"
#include "devices/device_lines.h"
#include "devices/equivalence.h"
#include "devices/fuse_hint.h"
#include "jedconv/device_option.h"
#include "jedconv/replacement.h"
#include "jedec/fuse_map.h"
#include "jedec/jedec_read.h"
#include "jedec/jedec_write.h"
#include "jedec/packed_fuses.h"

using fusekit::devices::device;
using fusekit::devices::device_for_count;
using fusekit::devices::device_lines;
using fusekit::devices::device_logic;
using fusekit::devices::fuse_count_readable;
using fusekit::devices::difference_text;
using fusekit::devices::find_device;
using fusekit::devices::first_difference;
using fusekit::devices::fuse_field;
using fusekit::devices::fuse_hint;
using fusekit::devices::logic_difference;
using fusekit::devices::NO_DIFFERENCE;
using fusekit::devices::other_readings;
using fusekit::devices::read_device_logic;
using fusekit::devices::warn_of_foreign_fuses;

namespace fusekit::jedconv {

using jedec::jedec_count_check;
using jedec::jedec_fuses;

namespace {

// A warning: a problem that lies in no line of the file.
problem warning(std::string what)
{
    problem said;
    said.what = std::move(what);
    return said;
}

// A map has as many bytes as its device has fuses (a map of 2048 bytes is
// the PAL16L8's when no device is named).
bool read_map(const std::string& input, const device* named, device_file* out, problem* error)
{
    out->dev = named ? named : device_for_count(input.size());
    std::string size = "fuse map of " + std::to_string(input.size()) + " bytes";
    if (!out->dev)
        return failed(error, size + " fits no device");
    if (input.size() != static_cast<size_t>(out->dev->fuse_count))
        return failed(error, size + " is not the " + out->dev->name + "'s " + std::to_string(out->dev->fuse_count));
    return jedec::fuses_of_map(input, input.size(), &out->fuses, error);
}

// A JEDEC file or a packed fuse file: both give a fuse count, which the
// device must read, and the fuses.
bool read_fuse_file(const std::string& input, bool packed, const device* named, device_file* out, size_t* count,
                    problems* warnings, problem* error)
{
    // A device reads files of its own size and of the other sizes it lists.
    jedec_count_check check = [named](size_t count, const std::string& digits, problem* refusal) {
        return fuse_count_readable(named, count, digits, refusal);
    };
    jedec_fuses read;
    bool taken = packed ? jedec::read_packed_fuses(input, &read, error, check)
                        : jedec::read_jedec(input, &read, error, check);
    if (!taken)
        return false;
    out->dev = named ? named : device_for_count(read.count);
    out->fuses = std::move(read.fuses);
    *count = read.count;
    // A file of another size that the device reads: the fuses it lacks are
    // 0, and those past its own (fields of another part) are not its.
    size_t own = static_cast<size_t>(out->dev->fuse_count);
    warn_of_foreign_fuses(*out->dev, out->fuses, warnings);
    out->fuses.resize(own, 0);
    return true;
}

// The file of the device that takes source's place, once the proof holds:
// its JEDEC file, or with packed its packed fuse file.
bool write_replacement_file(const device_file& source, bool packed, std::string* output, problems* warnings,
                            problem* error)
{
    const device* target = find_device(source.dev->replacement);
    std::vector<uint8_t> fuses;
    problem why;
    if (!target) {
        // No GAL takes the place of every design of the part; one may take
        // this design's.
        if (!replacement_for_design(source.logic, source.fuses, &target, &fuses, &why))
            return failed(error, "the kit has no replacement for the " + source.dev->name + ": " + why.what);
    } else if (!write_replacement(source.logic, source.fuses, *target, &fuses, &why)) {
        return failed(error, "a " + target->name + " cannot take the place of this " + source.dev->name + ": " +
                                 why.what);
    }
    std::string text = jedec::write_jedec(target->name, fuses, device_lines(*target), target->pin_count);
    if (!prove_replacement(source, *target, text, error))
        return false;
    // The user's fuses that the target has no room for are said, not lost in silence.
    for (const fuse_field& field : data_fields_left_out(*source.dev, source.fuses, *target))
        warnings->push_back(warning("the " + source.dev->name + "'s " + field.name +
                                    (field.count == 1 ? " fuse is set" : " fuses are set") + ", which a " +
                                    target->name + " has not: " + (field.count == 1 ? "it is" : "they are") +
                                    " left out"));
    *output = packed ? jedec::write_packed_fuses(fuses) : std::move(text);
    return true;
}

// A GAL16V8 file read with no device named: the map of the PAL16L8 that does
// what it does, as jedconv has always read it.
bool write_original_map(const device_file& source, const device& map_device, std::string* output, problem* error)
{
    std::string hint = "; --device=" + source.dev->name + " reads it into the " + source.dev->name + "'s own map";
    std::vector<uint8_t> fuses;
    problem why;
    if (!write_replacement(source.logic, source.fuses, map_device, &fuses, &why))
        return failed(error,
                      "a " + map_device.name + " map cannot hold this " + source.dev->name + ": " + why.what + hint);
    device_logic logic;
    problem unread;
    logic_difference difference;
    if (read_device_logic(map_device, fuses, &logic, &unread))
        difference = first_difference(source.logic, logic);
    const std::string& model_error = unread.what;
    if (!model_error.empty() || difference.kind != NO_DIFFERENCE)
        return failed(error, "the " + map_device.name + " map would not do what the " + source.dev->name +
                                 " does: " +
                                 (model_error.empty()
                                      ? difference_text(difference, "the " + source.dev->name, "the map")
                                      : model_error) +
                                 hint);
    *output = jedec::map_of_fuses(fuses);
    return true;
}

}  // namespace

bool prove_replacement(const device_file& source, const device& target, const std::string& text, problem* error)
{
    std::string written = "the " + target.name + " file";
    jedec_fuses back;
    problem fault;
    device_logic logic;
    if (!jedec::read_jedec(text, &back, &fault))
        return failed(error, written + " does not read back: " + problem_text(fault));
    if (!read_device_logic(target, back.fuses, &logic, &fault))
        return failed(error, written + " does not read back: " + fault.what);
    logic_difference difference = first_difference(source.logic, logic);
    if (difference.kind != NO_DIFFERENCE)
        return failed(error, written + " would not do what the " + source.dev->name + " does, and is not written: " +
                                 difference_text(difference, "the " + source.dev->name, written));
    return true;
}

bool read_device_file(const std::string& input, const device* named, device_file* out, problems* warnings,
                      problem* error)
{
    jedec::file_form form = jedec::tell_file_form(input);
    if (form.form == jedec::FORM_UNKNOWN)
        return failed(error, "not a JEDEC file, packed fuse file or fuse map: " + form.looks_like);
    out->form = form.form;
    bool map = form.form == jedec::FORM_FUSE_MAP;
    size_t count = input.size();
    if (!(map ? read_map(input, named, out, error)
              : read_fuse_file(input, form.form == jedec::FORM_PACKED, named, out, &count, warnings, error)))
        return false;
    if (!read_device_logic(*out->dev, out->fuses, &out->logic, error))
        return false;
    // The map of the original program is the PAL16L8's, as it always was.
    out->file_count = count;
    out->other_readings.clear();
    out->hint.clear();
    if (!named && !(map && count == FUSE_MAP_BYTES)) {
        out->other_readings = other_readings(*out->dev, count);
        if (!out->other_readings.empty())
            out->hint = fuse_hint(*out->dev, out->other_readings, out->fuses);
    }
    return true;
}

problems reading_warnings(const device_file& file)
{
    problems said;
    if (file.other_readings.empty())
        return said;
    said.push_back(warning(shared_count_warning(file.file_count, *file.dev, file.other_readings)));
    if (!file.hint.empty())
        said.push_back(warning(file.hint));
    return said;
}

bool convert(const std::string& input, const device* named, bool to_gal, std::string* output, problems* warnings,
             problem* error, bool to_packed)
{
    device_file source;
    if (!read_device_file(input, named, &source, warnings, error))
        return false;
    // A packed file is the fuses alone, the same whichever device of that
    // many fuses they are of: the device's own count of them.
    if (to_packed && !to_gal) {
        *output = jedec::write_packed_fuses(source.fuses);
        return true;
    }
    // A map or a packed file becomes a JEDEC file, a JEDEC file a map.
    bool to_jedec = source.form != jedec::FORM_JEDEC;
    if (to_gal || to_jedec) {
        // The device read changes the output; a JEDEC file's map is its
        // fuses, whichever device of that many fuses it is. A replacement
        // chip is never made from a guess at the device.
        if (to_gal && !source.other_readings.empty())
            return failed(error, shared_count_refusal(source.file_count, *source.dev, source.other_readings) +
                                     (source.hint.empty() ? "" : "; " + source.hint));
        if (to_gal)
            return write_replacement_file(source, to_packed, output, warnings, error);
        problems reading = reading_warnings(source);
        warnings->insert(warnings->end(), reading.begin(), reading.end());
        *output = jedec::write_jedec(source.dev->name, source.fuses, device_lines(*source.dev), source.dev->pin_count);
        return true;
    }
    const device* map_device = device_for_count(FUSE_MAP_BYTES);
    if (!named && map_device && source.dev != map_device && find_device(map_device->replacement) == source.dev)
        return write_original_map(source, *map_device, output, error);
    *output = jedec::map_of_fuses(source.fuses);
    return true;
}

}  // namespace fusekit::jedconv

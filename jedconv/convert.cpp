// The conversions, from the form of input to the bytes of output, and the
// proof that stands between a replacement's fuses and its file.
#include "jedconv/convert.h"

#include <algorithm>

#include "devices/device_choice.h"
#include "devices/equivalence.h"
#include "devices/fuse_hint.h"
#include "jedconv/device_option.h"
#include "devices/device_lines.h"
#include "jedconv/fuse_map_form.h"
#include "jedconv/replacement.h"
#include "jedec/file_form.h"
#include "jedec/jedec_read.h"
#include "jedec/packed_fuses.h"
#include "jedec/jedec_write.h"

using fusekit::problem;
using fusekit::problem_text;
using fusekit::jedec::file_form;
using fusekit::jedec::FORM_FUSE_MAP;
using fusekit::jedec::FORM_JEDEC;
using fusekit::jedec::FORM_PACKED;
using fusekit::jedec::FORM_UNKNOWN;
using fusekit::jedec::jedec_count_check;
using fusekit::jedec::jedec_expect_count;
using fusekit::jedec::jedec_fuses;
using fusekit::jedec::read_jedec;
using fusekit::jedec::read_packed_fuses;
using fusekit::jedec::tell_file_form;
using fusekit::jedec::write_jedec;
using fusekit::jedec::write_packed_fuses;

namespace {

int fail(conv_error* error, const std::string& what, fusekit::line_number line = 0)
{
    error->line = line;
    error->what = what;
    return 1;
}

// A map has as many bytes as its device has fuses (a map of 2048 bytes is
// the PAL16L8's when no device is named).
int read_map(const std::string& input, const device* named, device_file* out, conv_error* error)
{
    out->dev = named ? named : device_for_count(input.size());
    std::string size = "fuse map of " + std::to_string(input.size()) + " bytes";
    if (!out->dev)
        return fail(error, size + " fits no device");
    if (input.size() != static_cast<size_t>(out->dev->fuse_count))
        return fail(error, size + " is not the " + out->dev->name + "'s " + std::to_string(out->dev->fuse_count));
    return fuses_from_map(input, &out->fuses, error);
}

// A JEDEC file or a packed fuse file: both give a fuse count, which the
// device must read, and the fuses.
int read_fuse_file(const std::string& input, bool packed, const device* named, device_file* out, size_t* count,
                   std::vector<std::string>* warnings, conv_error* error)
{
    // A device reads files of its own size and of the other sizes it lists.
    jedec_count_check own_count = named ? jedec_expect_count(static_cast<size_t>(named->fuse_count), named->name)
                                        : jedec_count_check();
    jedec_count_check check = [&](size_t count, const std::string& digits, problem* refusal) {
        if (named)
            return device_reads_count(*named, count) || own_count(count, digits, refusal);
        return device_for_count(count) || fusekit::failed(refusal, "fuse count " + digits + " fits no device");
    };
    jedec_fuses read;
    problem fault;
    if (!(packed ? read_packed_fuses(input, &read, &fault, check) : read_jedec(input, &read, &fault, check)))
        return fail(error, fault.what, fault.line);
    out->dev = named ? named : device_for_count(read.count);
    out->fuses = std::move(read.fuses);
    *count = read.count;
    // A file of another size that the device reads: the fuses it lacks are
    // 0, and those past its own (fields of another part) are not its.
    size_t own = static_cast<size_t>(out->dev->fuse_count);
    std::string foreign = foreign_fuses_warning(*out->dev, out->fuses);
    if (!foreign.empty())
        warnings->push_back(foreign);
    out->fuses.resize(own, 0);
    return 0;
}

// The file of the device that takes source's place, once the proof holds:
// its JEDEC file, or with packed its packed fuse file.
int write_replacement_file(const device_file& source, bool packed, std::string* output,
                           std::vector<std::string>* warnings, conv_error* error)
{
    const device* target = find_device(source.dev->replacement);
    std::vector<uint8_t> fuses;
    if (!target) {
        // No GAL takes the place of every design of the part; one may take
        // this design's.
        std::string why;
        target = replacement_for_design(source.logic, source.fuses, &fuses, &why);
        if (!target)
            return fail(error, "the kit has no replacement for the " + source.dev->name + ": " + why);
    } else {
        std::string why = write_replacement(source.logic, source.fuses, *target, &fuses);
        if (!why.empty())
            return fail(error,
                        "a " + target->name + " cannot take the place of this " + source.dev->name + ": " + why);
    }
    std::string text = write_jedec(target->name, fuses, device_lines(*target), target->pin_count);
    if (prove_replacement(source, *target, text, error) != 0)
        return 1;
    // The user's fuses that the target has no room for are said, not lost in silence.
    for (const fuse_field& field : data_fields_left_out(*source.dev, source.fuses, *target))
        warnings->push_back("the " + source.dev->name + "'s " + field.name +
                            (field.count == 1 ? " fuse is set" : " fuses are set") + ", which a " + target->name +
                            " has not: " + (field.count == 1 ? "it is" : "they are") + " left out");
    *output = packed ? write_packed_fuses(fuses) : std::move(text);
    return 0;
}

// A GAL16V8 file read with no device named: the map of the PAL16L8 that does
// what it does, as jedconv has always read it.
int write_original_map(const device_file& source, const device& map_device, std::string* output, conv_error* error)
{
    std::string hint = "; --device=" + source.dev->name + " reads it into the " + source.dev->name + "'s own map";
    std::vector<uint8_t> fuses;
    std::string why = write_replacement(source.logic, source.fuses, map_device, &fuses);
    if (!why.empty())
        return fail(error, "a " + map_device.name + " map cannot hold this " + source.dev->name + ": " + why + hint);
    device_logic logic;
    std::string model_error = read_device_logic(map_device, fuses, &logic);
    logic_difference difference;
    if (model_error.empty())
        difference = first_difference(source.logic, logic);
    if (!model_error.empty() || difference.kind != NO_DIFFERENCE)
        return fail(error, "the " + map_device.name + " map would not do what the " + source.dev->name +
                               " does: " + (model_error.empty() ? difference_text(difference, "the " +
                                            source.dev->name, "the map") : model_error) + hint);
    *output = map_from_fuses(fuses);
    return 0;
}

}  // namespace

int prove_replacement(const device_file& source, const device& target, const std::string& text, conv_error* error)
{
    std::string written = "the " + target.name + " file";
    jedec_fuses back;
    problem fault;
    device_logic logic;
    if (!read_jedec(text, &back, &fault))
        return fail(error, written + " does not read back: " + problem_text(fault));
    std::string model_error = read_device_logic(target, back.fuses, &logic);
    if (!model_error.empty())
        return fail(error, written + " does not read back: " + model_error);
    logic_difference difference = first_difference(source.logic, logic);
    if (difference.kind != NO_DIFFERENCE)
        return fail(error, written + " would not do what the " + source.dev->name + " does, and is not written: " +
                               difference_text(difference, "the " + source.dev->name, written));
    return 0;
}

int read_device_file(const std::string& input, const device* named, device_file* out, std::string* warning,
                std::vector<std::string>* warnings, conv_error* error)
{
    warning->clear();
    file_form form = tell_file_form(input);
    if (form.form == FORM_UNKNOWN)
        return fail(error, "not a JEDEC file, packed fuse file or fuse map: " + form.looks_like);
    out->form = form.form;
    bool map = form.form == FORM_FUSE_MAP;
    size_t count = input.size();
    if ((map ? read_map(input, named, out, error)
             : read_fuse_file(input, form.form == FORM_PACKED, named, out, &count, warnings, error)) != 0)
        return 1;
    std::string model_error = read_device_logic(*out->dev, out->fuses, &out->logic);
    if (!model_error.empty())
        return fail(error, model_error);
    // The map of the original program is the PAL16L8's, as it always was.
    out->file_count = count;
    out->other_readings.clear();
    out->hint.clear();
    if (!named && !(map && count == FUSE_MAP_BYTES)) {
        out->other_readings = other_readings(*out->dev, count);
        if (!out->other_readings.empty()) {
            *warning = shared_count_warning(count, *out->dev, out->other_readings);
            out->hint = fuse_hint(*out->dev, out->other_readings, out->fuses);
        }
    }
    return 0;
}

int convert(const std::string& input, const device* named, bool to_gal, std::string* output,
            std::vector<std::string>* warnings, conv_error* error, bool to_packed)
{
    device_file source;
    std::string warning;
    if (read_device_file(input, named, &source, &warning, warnings, error) != 0)
        return 1;
    // A packed file is the fuses alone, the same whichever device of that
    // many fuses they are of: the device's own count of them.
    if (to_packed && !to_gal) {
        *output = write_packed_fuses(source.fuses);
        return 0;
    }
    // A map or a packed file becomes a JEDEC file, a JEDEC file a map.
    bool to_jedec = source.form != FORM_JEDEC;
    if (to_gal || to_jedec) {
        // The device read changes the output; a JEDEC file's map is its
        // fuses, whichever device of that many fuses it is. A replacement
        // chip is never made from a guess at the device.
        if (!warning.empty() && !to_gal) {
            warnings->push_back(warning);
            if (!source.hint.empty())
                warnings->push_back(source.hint);
        }
        if (to_gal && !source.other_readings.empty())
            return fail(error, shared_count_refusal(source.file_count, *source.dev, source.other_readings) +
                                   (source.hint.empty() ? "" : "; " + source.hint));
        if (to_gal)
            return write_replacement_file(source, to_packed, output, warnings, error);
        *output = write_jedec(source.dev->name, source.fuses, device_lines(*source.dev), source.dev->pin_count);
        return 0;
    }
    const device* map_device = device_for_count(FUSE_MAP_BYTES);
    if (!named && map_device && source.dev != map_device && find_device(map_device->replacement) == source.dev)
        return write_original_map(source, *map_device, output, error);
    *output = map_from_fuses(source.fuses);
    return 0;
}

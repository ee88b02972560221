// Matching a chip's marking to a device: the makers' prefixes and the fields
// of their part numbers are data, and every device name in the list is
// matched the same way, so a device added to the list is matched as soon as
// it is there.
#include "devices/device_marking.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace fusekit::devices {

namespace {

// A maker's prefix: the text printed in place of the start of a device name.
struct maker_prefix {
    const char* marked;      // as printed, in upper case
    const char* stands_for;  // the start of the device name it takes the place of
};

// TI's bipolar and CMOS PALs (TIBPAL16R4, TICPAL22V10), AMD's (AmPAL16R8,
// AmPALCE16V8) and MMI's; Cypress's CMOS PALs, which carry the array of the
// PAL of that name (PALC22V10); Philips's PLUS parts, PALs (PLUS16R8) or PLS
// (PLUS153); and Signetics' temperature range before its 82S parts (N
// commercial, S military: N82S153).
const maker_prefix MAKER_PREFIXES[] = {
    {"TIBPAL", "PAL"}, {"TICPAL", "PAL"}, {"AMPAL", "PAL"}, {"MMIPAL", "PAL"}, {"PALC", "PAL"},
    {"PLUS", "PAL"},   {"PLUS", "PLS"},   {"N82S", "82S"},  {"S82S", "82S"},
};

enum char_class { LETTERS, DIGITS, LETTERS_AND_DIGITS };

// One field of the part number after the device name.
struct suffix_field {
    char lead;  // the character that opens the field, or 0
    char_class chars;
    int max_length;
};

// The fields after the name, in the order the makers print them; each may
// be left out. None begins with a digit, so a name is never read as a
// shorter name and a field.
const suffix_field SUFFIX_FIELDS[] = {
    // The grade: revision, speed or power letters (PAL16R4A, GAL16V8B,
    // PALCE16V8H, ATF22V10CQZ), or a whole grade and package (PAL16R4ACN).
    {0, LETTERS, 4},
    // The speed in ns (TIBPAL16R4-25, GAL16V8B-25), or MMI's power grade
    // (PAL16L8A-2 half, A-4 quarter power).
    {'-', DIGITS, 3},
    // Power, package and temperature: GAL16V8B-25LP (low power, plastic),
    // -25CN (commercial, plastic), -25PC, -15LPI, -20PU, TIBPAL22V10ACNT.
    {0, LETTERS, 4},
    // Screening or revision: /883B, PALCE16V8H-25PC/4.
    {'/', LETTERS_AND_DIGITS, 6},
};

// No marking is longer: past it no near names are looked for.
constexpr size_t LONGEST_MARKING = 40;

// Names differing by more than this many letters are not near.
constexpr size_t NEAR_DISTANCE = 2;

bool in_class(char c, char_class chars)
{
    unsigned char u = static_cast<unsigned char>(c);
    switch (chars) {
    case LETTERS:
        return std::isalpha(u) != 0;
    case DIGITS:
        return std::isdigit(u) != 0;
    case LETTERS_AND_DIGITS:
        return std::isalnum(u) != 0;
    }
    return false;
}

// Whether text is the fields of a part number after a device name.
bool is_suffix(const std::string& text)
{
    size_t at = 0;
    for (const suffix_field& field : SUFFIX_FIELDS) {
        size_t start = at;
        if (field.lead) {
            if (at >= text.size() || text[at] != field.lead)
                continue;
            ++at;
        }
        size_t length = 0;
        while (at < text.size() && length < static_cast<size_t>(field.max_length) && in_class(text[at], field.chars)) {
            ++at;
            ++length;
        }
        // A lead character must open a field that holds something.
        if (field.lead && length == 0)
            at = start;
    }
    return at == text.size();
}

std::string upper(const std::string& text)
{
    std::string result;
    for (char c : text)
        if (c != ' ')
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool begins_with(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The marking as printed, and as each maker's prefix it begins with reads.
std::vector<std::string> readings(const std::string& marking)
{
    std::vector<std::string> result = {marking};
    for (const maker_prefix& prefix : MAKER_PREFIXES)
        if (begins_with(marking, prefix.marked))
            result.push_back(prefix.stands_for + marking.substr(std::strlen(prefix.marked)));
    return result;
}

// The device whose name begins reading and is followed by fields only; of
// two, the longer name.
const device* device_in(const std::string& reading, const std::vector<const device*>& devices)
{
    const device* found = nullptr;
    for (const device* one : devices) {
        std::string name = upper(one->name);
        if (begins_with(reading, name) && is_suffix(reading.substr(name.size())) &&
            (!found || name.size() > found->name.size()))
            found = one;
    }
    return found;
}

// The edit distance of a and b, a swap of neighbours counting as one edit.
size_t distance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// How near stem comes to a device: to its name, or to its name without the
// family's letters (16R4 for PAL16R4).
size_t distance_to(const std::string& stem, const device& one)
{
    std::string name = upper(one.name);
    size_t letters = 0;
    while (letters < name.size() && std::isalpha(static_cast<unsigned char>(name[letters])))
        ++letters;
    size_t nearest = distance(stem, name);
    if (letters > 0 && letters < name.size())
        nearest = std::min(nearest, distance(stem, name.substr(letters)));
    return nearest;
}

// The devices nearest to the marking with its fields taken away, in the
// order of the list.
std::vector<const device*> nearest_devices(const std::vector<std::string>& marking_readings,
                                           const std::vector<const device*>& devices)
{
    std::vector<size_t> distances(devices.size(), NEAR_DISTANCE + 1);
    for (const std::string& reading : marking_readings) {
        if (reading.size() > LONGEST_MARKING)
            continue;
        for (size_t cut = 1; cut <= reading.size(); ++cut) {
            if (!is_suffix(reading.substr(cut)))
                continue;
            std::string stem = reading.substr(0, cut);
            for (size_t i = 0; i < devices.size(); ++i)
                distances[i] = std::min(distances[i], distance_to(stem, *devices[i]));
        }
    }
    size_t least = *std::min_element(distances.begin(), distances.end());
    std::vector<const device*> nearest;
    if (least <= NEAR_DISTANCE)
        for (size_t i = 0; i < devices.size(); ++i)
            if (distances[i] == least)
                nearest.push_back(devices[i]);
    return nearest;
}

}  // namespace

marking_match match_marking(const std::string& marking, const std::vector<const device*>& devices)
{
    marking_match match;
    std::string printed = upper(marking);
    for (const device* one : devices)
        if (upper(one->name) == printed && one->name.size() == marking.size()) {
            match.dev = one;
            match.exact = true;
            return match;
        }
    if (devices.empty())
        return match;
    std::vector<std::string> marking_readings = readings(printed);
    std::vector<const device*> found;
    for (const std::string& reading : marking_readings) {
        const device* one = device_in(reading, devices);
        if (one && std::find(found.begin(), found.end(), one) == found.end())
            found.push_back(one);
    }
    if (found.size() == 1) {
        match.dev = found[0];
        return match;
    }
    // Two makers' readings that name different devices leave the choice to
    // the user.
    match.nearest = found.empty() ? nearest_devices(marking_readings, devices) : found;
    return match;
}

marking_match match_marking(const std::string& marking)
{
    return match_marking(marking, all_devices());
}

}  // namespace fusekit::devices

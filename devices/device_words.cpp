// Devices named in messages, and named on a command line.
#include "devices/device_words.h"

namespace fusekit::devices {

// Turns device lookups into message text: device_named asks match_marking for the device, and on a
// miss unknown_device_text joins the nearest and the known names through names_of and word_list.
std::string word_list(const std::vector<std::string>& words, const char* last_joint)
{
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        // The joint replaces the comma before the last word, so two words give "A or B" and a
        // single word stands bare.
        if (i > 0)
            text += i + 1 == words.size() ? std::string(" ") + last_joint + " " : ", ";
        text += words[i];
    }
    return text;
}

std::vector<std::string> names_of(const std::vector<const device*>& devices)
{
    std::vector<std::string> names;
    for (const device* one : devices)
        names.push_back(one->name);
    return names;
}

std::string unknown_device_text(const std::string& name, const marking_match& match)
{
    std::string near;
    // The leading space belongs to near, so the semicolon follows the quoted name directly when
    // nothing is near.
    if (!match.nearest.empty())
        near = " (did you mean " + word_list(names_of(match.nearest), "or") + "?)";
    return "unknown device '" + name + "'" + near + "; the known devices are " + word_list(names_of(all_devices()), "and");
}

bool device_named(const std::string& name, const device** dev, problems* warnings, problem* error)
{
    marking_match match = match_marking(name);
    *dev = match.dev;
    if (match.dev && !match.exact)
        warnings->push_back({"device '" + name + "' read as " + match.dev->name, "", 0});
    // The short circuit builds the error text only when match.dev is null; on success *error is
    // left untouched.
    return match.dev || failed(error, unknown_device_text(name, match));
}

}  // namespace fusekit::devices

// The proof that stands between -g and its output: the file written, read
// back, must do what the source does. The writer is right, so a file that
// differs is made here by hand: one fuse changed, a fuse list cut short.
#include "jedconv/convert.h"

#include <gtest/gtest.h>

#include "devices/device_test_names.h"
#include "devices/test_fuses.h"
#include "devices/device_lines.h"
#include "jedec/fuse_map.h"
#include "jedec/jedec_write.h"
#include "devices/test_checks.h"

using fusekit::devices::device;
using fusekit::devices::device_lines;
using fusekit::devices::logic_read;
using fusekit::devices::mode_fuses;
using fusekit::devices::named_device;
using fusekit::devices::put_cell;

namespace fusekit::jedconv {

namespace {

// A PAL16R4 whose register on pin 15 takes pin 2 and the complement of
// register 14, and whose pin 12 is driven while pin 9 is high.
device_file counter()
{
    device_file source;
    source.dev = &named_device("PAL16R4");
    source.fuses = mode_fuses(*source.dev, "");
    put_cell(*source.dev, &source.fuses, 15, "", {"2 ~r14"});
    put_cell(*source.dev, &source.fuses, 12, "9", {"3"});
    EXPECT_TRUE(logic_read(*source.dev, source.fuses, &source.logic));
    return source;
}

// The GAL16V8 file of the counter's replacement, with the given change.
std::string replacement_file(const device_file& source, void (*change)(std::vector<uint8_t>*))
{
    std::string text;
    problems warnings;
    problem error;
    EXPECT_TRUE(convert(jedec::map_of_fuses(source.fuses), source.dev, true, &text, &warnings, &error)) << error.what;
    device_file written;
    EXPECT_TRUE(read_device_file(text, &named_device("GAL16V8"), &written, &warnings, &error)) << error.what;
    change(&written.fuses);
    const device& gal = named_device("GAL16V8");
    return jedec::write_jedec(gal.name, written.fuses, device_lines(gal), gal.pin_count);
}

TEST(ProveReplacement, HoldsForTheFileWritten)
{
    device_file source = counter();
    problem error;
    EXPECT_TRUE(prove_replacement(source, named_device("GAL16V8"),
                                  replacement_file(source, [](std::vector<uint8_t>*) {}), &error))
        << error.what;
}

TEST(ProveReplacement, NamesTheFirstPinAndStateWhereTheFileDiffers)
{
    device_file source = counter();
    struct fault {
        void (*change)(std::vector<uint8_t>*);
        std::string message;
    };
    for (const fault& f : {
             // Pin 15's first sum row (row 32): pin 2's true column (0) blown.
             fault{[](std::vector<uint8_t>* fuses) { (*fuses)[32 * 32 + 0] = 1; },
                   "the GAL16V8 file would not do what the PAL16R4 does, and is not written: register 15 takes 1 in "
                   "the PAL16R4 and 0 in the GAL16V8 file at the clock when pin 2=0 and register 14=0"},
             // Pin 12's XOR (fuse 2055) set: active high.
             fault{[](std::vector<uint8_t>* fuses) { (*fuses)[2055] = 1; },
                   "the GAL16V8 file would not do what the PAL16R4 does, and is not written: pin 12 shows 1 in the "
                   "PAL16R4 and 0 in the GAL16V8 file when pins 3=0 9=1"},
             // SYN and AC0 both 0: a mode the GAL16V8 does not have.
             fault{[](std::vector<uint8_t>* fuses) { (*fuses)[2192] = (*fuses)[2193] = 0; },
                   "the GAL16V8 file does not read back: GAL16V8 has SYN 0 and AC0 0, a reserved mode"},
         }) {
        problem error;
        EXPECT_FALSE(prove_replacement(source, named_device("GAL16V8"), replacement_file(source, f.change), &error));
        EXPECT_EQ(f.message, problem_text(error));
    }
    problem error;
    EXPECT_FALSE(prove_replacement(source, named_device("GAL16V8"), "design*QF2194*", &error));
    EXPECT_EQ("the GAL16V8 file does not read back: fuse 0 is not defined by an F or L field", problem_text(error));
}

}  // namespace

}  // namespace fusekit::jedconv

// The device whose fuses a run decodes. Without one, fusedec reads a
// 2048-byte map as the array of a PAL16L8 (fuse_map.h) and numbers its 16
// inputs and 8 outputs as the array does; with one (named by --device=NAME, or
// chosen for a JEDEC file by its fuse count), the equations name the
// device's pins and show everything its cells do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device.h"
#include "devices/device_logic.h"

// The device in effect, or null.
extern const fusekit::devices::device* fuse_device;
// Whether the command line named it (else a JEDEC file's fuse count chose it).
extern bool fuse_device_named;
// Its fuses as read (JEDEC values: 0 intact, 1 blown), and the logic they
// put in effect.
extern std::vector<uint8_t> device_fuses;
extern fusekit::devices::device_logic fuse_logic;

// Makes the device of that name (any letter case), or the one a chip's
// marking names (TIBPAL16R4-25CN), the one in effect, with a warning that
// says which device a marking is read as; an unknown name ends the run with
// a message that offers the nearest names and lists the known ones.
void name_fuse_device(const char* name);

// Prints the devices on standard output under a heading: their names by
// pin count, each marked that a JEDEC file of its fuse count is read as
// when none is named.
void print_device_list();

// Reads the logic of the fuses in device_fuses into fuse_logic; a setting
// the device does not define (a GAL's reserved mode) ends the run with a
// message that names the input.
void decode_device_fuses(const char* input_name);

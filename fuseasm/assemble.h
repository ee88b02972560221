// One run of fuseasm's work: the equations read, fitted to the device and
// proven, as the text of a JEDEC file.
#pragma once

#include <string>

#include "devices/device.h"

// The file of the equations in the named file ("-": standard input) for
// dev, its fuses proven to do what the equations say: a JEDEC file, or with
// packed MAME's packed fuse file. 0, or 1 after the messages that say why
// there is none.
int assemble(const char* path, const device& dev, bool packed, std::string* file);

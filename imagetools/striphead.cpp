// striphead: takes the data back out of a disk-file image (see strip_image.h).
#include "imagetools/strip_image.h"

int main(int argc, char** argv) { return striphead_main(argc, argv); }

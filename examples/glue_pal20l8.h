/*
 * Pins of the address decoder and bus glue of a 68000 single-board computer
 * in a PAL20L8 (glue_pal20l8.eqn), by physical pin.
 *
 * With a device in effect, an object-like macro whose body is a pin number
 * names that pin of the device: "#define A23 2" names pin 2.
 *   fusedec --device=PAL20L8 -glue_pal20l8.h glue_pal20l8.jed
 * prints the glue's equations with these names. Pins 12 (ground) and 24
 * (supply) have no signal; pin 23 is not used.
 */
#ifndef GLUE_PAL20L8_H
#define GLUE_PAL20L8_H

/* From the processor */
#define AS_N    1
#define A23     2
#define A22     3
#define A21     4
#define A20     5
#define A19     6
#define FC2     7
#define FC1     8
#define FC0     9
#define RW      10  /* 1 = read */
#define UDS_N   11
#define LDS_N   13

/* From the boot flip-flop: 1 = ROM also at 000000 for reads */
#define OVERLAY 14

/* Outputs, all active low */
#define BERR_N  15
#define RAMWE_N 16
#define VPA_N   17
#define IO_N    18
#define RAML_N  19
#define RAMU_N  20
#define ROM_N   21
#define DTACK_N 22

#endif /* GLUE_PAL20L8_H */

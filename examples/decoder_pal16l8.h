/*
 * Pins of the address decoder of a small Z80 computer in a PAL16L8
 * (decoder_pal16l8.eqn), by physical pin.
 *
 * With a device in effect, an object-like macro whose body is a pin number
 * names that pin of the device: "#define A15 1" names pin 1.
 *   fusedec --device=PAL16L8 -decoder_pal16l8.h decoder_pal16l8.jed
 * prints the decoder's equations with these names. Pins 10 (ground) and 20
 * (supply) have no signal.
 */
#ifndef DECODER_PAL16L8_H
#define DECODER_PAL16L8_H

/* Inputs */
#define A15     1
#define A14     2
#define MREQ_N  3
#define IORQ_N  4
#define WR_N    5
#define M1_N    6
#define RFSH_N  7
#define BANK    8   /* 1 = video memory at 8000 */
#define ROMDIS  9   /* 1 = ROM switched out, RAM below 4000 */
#define A7      11
#define A6      13  /* an I/O pin, used as an input */

/* Chip selects, all active low */
#define IO_SOUND  12
#define IO_UART   14
#define IO_PIA    15
#define VIDEO     16
#define RAM_HI    17
#define RAM_LO    18
#define ROM_SEL   19

#endif /* DECODER_PAL16L8_H */

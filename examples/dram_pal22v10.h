/*
 * Pins of the DRAM controller of a 68000 board in a PAL22V10
 * (dram_pal22v10.eqn), by physical pin.
 *
 * With a device in effect, an object-like macro whose body is a pin number
 * names that pin of the device: "#define SEL_N 2" names pin 2.
 *   fusedec --device=PAL22V10 -dram_pal22v10.h dram_pal22v10.jed
 * prints the controller's equations with these names. Pins 12 (ground) and
 * 24 (supply) have no signal; pins 5 to 11, 13 and 14 to 17 are not used.
 */
#ifndef DRAM_PAL22V10_H
#define DRAM_PAL22V10_H

#define CLK     1   /* the registers' clock */
#define SEL_N   2   /* low: the address decoder selects the DRAM */
#define RFREQ   3   /* 1: the refresh timer asks for a refresh */
#define RESET_N 4   /* low: every register reset at once */

/* Combinational outputs */
#define RFACK   18  /* 1: clears the refresh request */
#define DTACK_N 19  /* driven while SEL_N is low */

/* Registered outputs: the controller's state */
#define RFCYC   20  /* 1 during a refresh */
#define MUX     21  /* 1: the column address to the DRAM */
#define CAS_N   22
#define RAS_N   23

#endif /* DRAM_PAL22V10_H */

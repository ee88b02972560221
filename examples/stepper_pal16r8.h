/*
 * Pins of the carriage stepper sequencer of a dot-matrix printer in a
 * PAL16R8 (stepper_pal16r8.eqn), by physical pin.
 *
 * With a device in effect, an object-like macro whose body is a pin number
 * names that pin of the device: "#define RUN 3" names pin 3.
 *   fusedec --device=PAL16R8 -stepper_pal16r8.h stepper_pal16r8.jed
 * prints the sequencer's equations with these names. Pins 10 (ground) and
 * 20 (supply) have no signal; pins 5 to 9 are not used.
 */
#ifndef STEPPER_PAL16R8_H
#define STEPPER_PAL16R8_H

#define CLK     1   /* every register takes its sum at the rising edge */
#define RST_N   2   /* low at a clock: counter 0, phases 1100 */
#define RUN     3   /* count, and step each time the count wraps */
#define DIR     4   /* 1 = forward */
#define OE_N    11  /* low: the registers drive their pins */

/* The step-rate counter */
#define Q0      12
#define Q1      13
#define Q2      14
#define Q3      15

/* The phases of the stepper driver */
#define PH4     16
#define PH3     17
#define PH2     18
#define PH1     19

#endif /* STEPPER_PAL16R8_H */

/*
 * The pins of a PAL16L8, named by their numbers, for fusedec.
 *
 * fusedec -pal16l8_pins.h dump.bin prints the equations of a fuse map read
 * out of a PAL16L8 (jedconv dump.jed dump.bin) with the device's pins as
 * names: PIN19 = PIN2 ~PIN3 is a product term of the output on pin 19.
 * Copy this file and rename the macros to the board's signals to read the
 * design in its own terms.
 *
 * fusedec's input N is a column pair of the array, its output M a group of
 * eight rows. An input-only pin is "N", an output-only pin ">M", and an I/O
 * pin "N>M": its output and the feedback of that output into the array
 * share the name. Pins 10 (ground) and 20 (supply) have no signal.
 *
 * Every output of the PAL16L8 is active low: the pin is the complement of
 * the sum of its product terms, so PIN19 = PIN2 ~PIN3 drives pin 19 low
 * when pin 2 is high and pin 3 low. The pin is driven only while its enable
 * term (the line "PIN19 cs = ...") is true; otherwise it is an input.
 */
#ifndef PAL16L8_PINS_H
#define PAL16L8_PINS_H

/* Inputs */
#define PIN1    2
#define PIN2    1
#define PIN3    3
#define PIN4    5
#define PIN5    7
#define PIN6    9
#define PIN7    11
#define PIN8    13
#define PIN9    15
#define PIN11   16

/* Outputs with no feedback */
#define PIN19   >1
#define PIN12   >8

/* I/O pins: output and feedback */
#define PIN18   4>2
#define PIN17   6>3
#define PIN16   8>4
#define PIN15   10>5
#define PIN14   12>6
#define PIN13   14>7

#endif /* PAL16L8_PINS_H */

/*
 * Pins of the address decoder of a small Z80 computer.
 *
 * An object-like macro whose body is a pin number names that input (1-16);
 * ">M" names output M (1-8). fusedec -decoder.h decoder.bin prints the
 * decoder's equations with these names.
 */
#ifndef DECODER_H
#define DECODER_H

/* Address lines decoded by the array */
#define A15     1
#define A14     2
#define A13     3   /* unused by this design */
#define A12     4   /* unused */
#define A11     5   /* unused */
#define A10     6   /* unused */

/* CPU control, all active low */
#define MREQ_N  7
#define IORQ_N  8
#define RD_N    9
#define WR_N    10
#define M1_N    11
#define RFSH_N  12

/* Board control */
#define BANK    13  /* 1 = video bank at 8000 */
#define ROMDIS  14  /* 1 = ROM switched out, RAM below 4000 */

/* I/O address lines */
#define A7      15
#define A6      16

/* Outputs: the chip selects the array drives */
#define ROM_SEL   >1
#define RAM_LO    >2
#define RAM_HI    >3
#define VIDEO     >4
#define IO_PIA    >5
#define IO_UART   >6
#define IO_SOUND  >7
#define WAIT      >8

/* I/O ports as the firmware sees them; these name no pins. */
#define PORT(n)     (0x40 * (n))
#define PIA_PORT    PORT(0)
#define UART_PORT   PORT(1)

#if defined(BANK) && BANK == 13
#else
#error BANK must be pin 13
#endif

#endif /* DECODER_H */

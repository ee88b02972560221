/*
 * Pins of a two-bit counter in a PAL16R4: it counts at each rising edge
 * of CLK while EN is high, goes to 0 at an edge while CLR_N is low, and
 * pulls CARRY_N low while it is enabled at 3.
 * fusedec --device=PAL16R4 -counter.h counter.jed prints its equations
 * (counter.eqn) with these names.
 */
#define CLK     1
#define EN      2
#define CLR_N   3
#define OE_N    11
#define Q0      16
#define Q1      17
#define CARRY_N 19

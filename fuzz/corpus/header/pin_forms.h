/* Mixes plain numbers, > forms, a parameterised macro, a redefinition and an #undef. */
#define CLK 1
#define EN 2
#define N1 17
#define OUT 5>3
#define F(x) 2
#define Y >1
#define ALT 1
#define Q 5>9
#undef ALT
#define Y >2

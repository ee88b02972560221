/*
 * Nests conditionals under #if 0, then doubles #else and adds a surplus #endif.
 */
#define X
#if 0
#ifdef X
#define AA >1
#else
#define AB >1
#endif
#elif defined(X) && 2 > 1
#define Y >1
#else
#else
#endif
#endif
#ifndef X
#error no X
#endif

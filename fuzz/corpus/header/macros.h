/* Exercises nested commas, pasting and rescanning: J(x,y) forms xy, itself a macro. */
#define f(x) [x]
#define J(a,b) a##b
#define xy 5>4
#define CALL(h) h(2)
f((1,2)) J(x,y) CALL(f) f("a,b)")
#if J(x,y) == 5 || 'AB' == 131
#define Z 6
#endif

#def\
ine Y /* output */ >1
#define /* nested /* twice */ */ A 1
// line comment
"/* kept */" '\''
/* open

#include "i"
#define P "c"
#include P
*/
#include <i>
#include "missing.h
#include .
#include "."

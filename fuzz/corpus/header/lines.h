#line 100 "other.h"
#error two %s
#line
#pragma once
#error
#line abc <x.h>
# bogus  words
#else;

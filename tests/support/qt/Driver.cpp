#include "tests/support/Driver.h"

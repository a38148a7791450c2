// Tests of suite_check.

#include "cases.hpp"

#pragma once
// The number helpers live in common/, below the data models and the store;
// this header keeps the older include path working for the windows.
#include "common/NumberFormat.h"

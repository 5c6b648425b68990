#pragma once
// Month names and splitting a line into words: GetMonthName, GetMonthNumber
// and SplitWords, from the common helpers below the data models and the store.

#include "common/Dates.h"
#include "common/Text.h"

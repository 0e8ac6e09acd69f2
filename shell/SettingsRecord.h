#pragma once
// The two small settings files of "user_data" hold one flat record of int32 fields and no strings.
// Such a file is checked against that shape before the record reads it, so a damaged file is one
// report line and the defaults, never a bad index that would close the program.
#include "data/DataRecord.h"

// True when the body at the stream's position has exactly fieldCount int32 fields and no strings.
// Otherwise the stream is marked damaged (one report line).
bool CheckFlatBody(DataFile& file, int32_t fieldCount);

#pragma once
// The check every record fuzz target makes: bytes that load save to bytes that load again and
// save to the same bytes.
#include "data/DataFile.h"

#include <string>

// False when the bytes do not load (a reported failure, which is fine); traps when what loaded
// does not come back the same.
template <typename Load, typename Save>
bool CheckRoundTrip(const std::string& bytes, Load load, Save save)
{
    DataStream file = OpenDataBytes(bytes, "fuzz");
    if (!load(*file) || file->Failed())
        return false;
    DataStream first = CreateDataBytes();
    save(*first);
    DataStream again = OpenDataBytes(first->Bytes(), "fuzz-again");
    if (!load(*again) || again->Failed())
        __builtin_trap(); // what the player wrote it cannot read
    DataStream second = CreateDataBytes();
    save(*second);
    if (second->Bytes() != first->Bytes())
        __builtin_trap(); // a second round trip changed the data
    return true;
}

#pragma once
// Small rules shared by the catalogue records, and the names of their enumerations. The program
// keeps the names as part of the data vocabulary but shows none of them.
#include <cstddef>
#include <cstdint>

// index when it names an entry of a list of count entries, else 0 (negative values included).
[[nodiscard]] constexpr int32_t IndexOrZero(int32_t index, std::size_t count)
{
    return (index >= 0 && static_cast<std::size_t>(index) < count) ? index : 0;
}

// CP932 names, or "" for values outside the table.
[[nodiscard]] const char* SkillKindName(int32_t kind);
[[nodiscard]] const char* EffectTargetName(int32_t target);
[[nodiscard]] const char* ItemKindName(int32_t kind);
[[nodiscard]] const char* ColourAnimationName(int32_t colour);
[[nodiscard]] const char* LandEffectName(int32_t effect);

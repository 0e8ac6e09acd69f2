/*
 * Turns enumeration numbers into CP932 names: each public function hands its own table to NameOf,
 * which checks the range and converts the entry found.
 */
#include "data/CatalogueRules.h"

#include "platform/Cp932.h"

#include <array>

namespace {

template <std::size_t N>
const char* NameOf(const std::array<const char*, N>& names, int32_t value)
{
    // Negative values are rejected before the cast, which would turn them into huge sizes. With
    // four item kinds, 3 is the last valid value and 4 gives "".
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        return "";
    return platform::Sjis(names[static_cast<std::size_t>(value)]);
}

// The position in each table is the enumeration value, so reordering entries would rename existing
// data.
constexpr std::array<const char*, 7> kSkillKinds = {"武器攻撃", "魔法攻撃", "回復", "ダメージ軽減", "時間", "補助", "地形"};
constexpr std::array<const char*, 4> kEffectTargets = {"自分", "相手", "時間", "地形"};
constexpr std::array<const char*, 4> kItemKinds = {"薬", "装備-武器", "装備-その他", "宝"};
constexpr std::array<const char*, 8> kColourAnimations = {
    "そのまま（カラーアニメなし）", "そのまま（カラーアニメあり）", "赤", "青", "紫", "黄", "緑", "黒"};
constexpr std::array<const char*, 2> kLandEffects = {"なし", "戦闘時間の修正(%)"};

} // namespace

const char* SkillKindName(int32_t kind) { return NameOf(kSkillKinds, kind); }
const char* EffectTargetName(int32_t target) { return NameOf(kEffectTargets, target); }
const char* ItemKindName(int32_t kind) { return NameOf(kItemKinds, kind); }
const char* ColourAnimationName(int32_t colour) { return NameOf(kColourAnimations, colour); }
const char* LandEffectName(int32_t effect) { return NameOf(kLandEffects, effect); }

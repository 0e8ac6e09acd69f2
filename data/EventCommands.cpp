/*
 * Describes the event commands by code and fits their parameters to the loaded game data.
 * EventAct::Normalize first sizes the parameter lists from EventCommandTable and then calls the
 * entry of EventCommandNormalizers, if there is one. The limits come from the item, land and
 * friend tables and from the current stage, so the same act can be fitted differently once those
 * change.
 */
#include "data/EventCommands.h"

#include "data/Database.h"
#include "data/Event.h"
#include "data/FriendUnit.h"
#include "data/StageMap.h"

#include "platform/Cp932.h"

#include <algorithm>

const char* EventCommandInfo::Name() const
{
    return platform::Sjis(utf8Name);
}

// Each row gives the name, the number of integers and the number of strings. Rows must stay in
// EventCommandCode order, since the code is the index.
const EventCommandInfo EventCommandTable[kEventCommandCount] = {
    {"", 0, 0},
    {"メッセージの表示", 0, 1},
    {"ウエイト", 1, 0},
    {"マップカーソルの移動", 4, 0},
    {"敵グループの操作", 2, 0},
    {"イベント変数の操作", 2, 0},
    {"変数の操作", 3, 0},
    {"マップチップの変更", 4, 0},
    {"イベントのグラフィックを変更", 1, 0},
    {"BGMの変更", 1, 1},
    {"ステータスの操作", 7, 0},
    {"お金の操作", 1, 0},
    {"持ち物の操作", 2, 0},
    {"お店", 1, 0},
    {"仲間屋の変更", 2, 0},
    {"パーティーの変更", 2, 0},
    {"ステージクリア", 0, 0},
    {"ゲームオーバー", 0, 0},
};

namespace {

// Capped so that the conversion cannot overflow. An empty table gives 0, and callers then pass -1
// as the upper limit.
int32_t CountOf(std::size_t size)
{
    return static_cast<int32_t>(std::min<std::size_t>(size, INT32_MAX));
}

void ClampAt(EventAct& act, int index, int32_t lower, int32_t upper)
{
    if (act.m_nValParam.IsValidIndex(index))
        act.m_nValParam[index] = ClampParameter(act.m_nValParam[index], lower, upper);
}

// A position-group parameter. While an old stage file is read the groups follow the events, so
// their count is not known yet; the stage fits the events again once it has its groups.
void ClampGroupAt(EventAct& act, int index)
{
    const StageLimits stage = StageLimitsForNormalizing();
    // With 5 groups, 0 becomes 1 and 7 becomes 4. With a single group the range 1 to 0 is empty,
    // so the result is 0.
    if (stage.groups >= 0)
        ClampAt(act, index, 1, stage.groups - 1);
}

void NormalizeMoveCursor(EventAct& act)
{
    const StageLimits stage = StageLimitsForNormalizing();
    ClampGroupAt(act, 1);
    ClampAt(act, 2, 0, stage.width - 1);
    ClampAt(act, 3, 0, stage.height - 1);
}

void NormalizeMapChip(EventAct& act)
{
    const int32_t lands = CountOf(LandTable.size());
    // Parameter 1 may also be -1, unlike parameter 2. With 20 lands they keep -1 to 19 and 0 to
    // 19.
    ClampAt(act, 1, -1, lands - 1);
    ClampAt(act, 2, 0, lands - 1);
    ClampGroupAt(act, 3);
}

void NormalizeGraphic(EventAct&) {}

void NormalizeStatus(EventAct& act)
{
    ClampGroupAt(act, 3);
}

void NormalizeItems(EventAct& act)
{
    ClampAt(act, 0, 1, CountOf(ItemTable.size()) - 1);
}

void NormalizeShop(EventAct& act)
{
    const std::size_t items = ItemTable.size();
    // Goods with an unknown id are dropped rather than clamped, and the others keep their order.
    // With 100 items, the ids 5, 900, 7 become 5, 7.
    std::erase_if(act.itemRefs, [items](const EventItemRef& ref) { return static_cast<uint32_t>(ref.itemId) >= items; });
}

// Shared by commands 14 and 15, which both name a friend template in parameter 0. The lower limit
// of 1 keeps template 0 from being chosen while others exist.
void NormalizeCharacter(EventAct& act)
{
    ClampAt(act, 0, 1, CountOf(FriendTemplates.size()) - 1);
}

} // namespace

const EventNormalizer EventCommandNormalizers[kEventCommandCount] = {
    nullptr, nullptr, nullptr, NormalizeMoveCursor, nullptr, nullptr,
    nullptr, NormalizeMapChip, NormalizeGraphic, nullptr, NormalizeStatus, nullptr,
    NormalizeItems, NormalizeShop, NormalizeCharacter, NormalizeCharacter, nullptr, nullptr,
};

// The index is the stored timing. EventPage::Load relies on entries 7 to 9 being the later
// additions when it moves old timings up by three.
const char* const TriggerTimingNames[kTriggerTimingCount] = {
    "味方のターン開始後(B-1)",
    "味方のターン終了前(C-1)",
    "味方の行動終了後(D-1)",
    "味方の特殊コマンド使用後(E-1)",
    "敵のターン開始後(B-1)",
    "敵のターン終了前(C-1)",
    "敵の行動終了後(D-1)",
    "味方または敵のターン開始後(B-2)",
    "味方または敵のターン終了前(C-2)",
    "味方または敵の行動終了後(D-2)",
    "戦闘開始前(F-1)",
    "戦闘終了後(G-1)",
    "戦闘で味方が勝利した後(G-4)",
    "戦闘で味方が敗北した後(G-4)",
    "戦闘でリーダーが敗北した後(G-3)",
    "所持者の行動終了後(D-3)",
    "所持者の特殊コマンド使用後(E-2)",
    "所持者の戦闘開始前(F-2)",
    "所持者の戦闘終了後(G-2)",
    "所持者の戦闘で味方が勝利した後(G-5)",
    "所持者の戦闘で味方が敗北した後(G-5)",
    "ステージ開始前(A)",
};

const char* const EventAreaNames[4] = {"条件なし", "マップ全範囲内", "このイベントの位置", "位置グループ内"};
const char* const EventSubjectNames[6] = {"キャラ", "味方", "敵", "行動中のキャラ", "リーダー", "所持者"};
const char* const EventPresenceNames[2] = {"いるなら", "いないなら"};
const char* const CursorTargetKindNames[4] = {"このイベント", "リーダー", "位置グループで指定", "座標で指定"};
const char* const StatusTargetNames[2] = {"HP", "SP"};

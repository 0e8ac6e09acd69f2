/*
 * Holds the constant tables behind the event commands and the editor-style names of their options,
 * all in UTF-8. EventAct::Normalize takes the parameter counts from EventCommandTable, so that
 * table shapes the data and is not for display alone.
 */
#include "data/EventCommands.h"

#include "platform/Cp932.h"

const char* EventCommandInfo::Name() const
{
    return platform::Sjis(utf8Name);
}

// The columns are name, integer count and text count, and the row is the command code. Lowering a
// count makes the next load or save drop stored parameters.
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

// The index is the page's timing. Entries 7 to 9 are those EventPage::Load makes room for: an old
// 7 becomes 10, the timing before a battle.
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

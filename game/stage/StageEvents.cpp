// Firing the timings, choosing the pages and the page's own frame loop. A page runs on the event
// thread through the installed EventPageRunner while the game thread waits in FireTrigger and
// serves the page's requests: every sound and every music start is made by the game thread.
#include "game/EventPageRunner.h"
#include "game/SceneMusic.h"
#include "game/stage/EventMatching.h"
#include "game/stage/StageScene.h"

#include "base/LastResort.h"
#include "data/GameProgress.h"
#include "media/sound/SoundEffects.h"
#include "platform/Cp932.h"
#include "base/ProcessFlags.h"
#include "base/Report.h"

namespace {

// A chain of pages that keep matching each other ends here.
constexpr int kMaxPagesPerTrigger = 100000;

// Gathers what the matching functions need to know of the stage. It is built anew for each query,
// so they see the present turn and leader. It holds pointers into the scene and CurrentProgress,
// and isActive captures the scene by reference, so a context must not outlive the scene.
MatchContext ContextOf(const StageScene& stage)
{
    MatchContext context;
    context.turn = stage.turn;
    context.replayFlag = stage.replayFlag;
    context.variables = &CurrentProgress.variables;
    context.allies = &stage.allies;
    context.enemies = &stage.enemies;
    context.leader = stage.leader;
    context.request = stage.battleRequest;
    context.groups = &CurrentStage.positionGroups;
    context.isActive = [&stage](const Unit* unit) { return stage.IsUnitActive(unit) != 0; };
    return context;
}

// Game thread, while a page runs: what the page asked for.
void ServeEventRequest(const EventRequest& request)
{
    switch (request.kind) {
    case kRequestRestartStageMusic:
        SetSceneMusic(2, 0, CurrentProgress.bgmNames[kBgmSlotStage].c_str());
        break;
    case kRequestPlaySound:
        // Played here directly: PlaySystemSe would queue it again while the page's thread lives.
        if (SeGroups.IsValidIndex(request.value))
            DSPlayBufferGrope(&SeGroups[request.value], 0);
        break;
    default:
        break;
    }
}

} // namespace

// Runs the pages that match a timing, one after another: find a page, run it to its end, mark its
// event, search again. The search is repeated because a page may change what the next conditions
// read. Returns 0 when HolderGate refuses, otherwise eventResult; for a clear or game over the
// state is already set, so callers return at once on a nonzero result.
int StageScene::FireTrigger(Unit* unit, int timing)
{
    currentTiming = timing;
    if (!HolderGate(timing, unit, battleRequest))
        return 0;
    // firedFlag belongs to one trigger: it is cleared here and set after an event's page has run.
    for (Event& event : CurrentStage.events)
        event.firedFlag = 0;
    EventPageRunner* runner = CurrentEventPageRunner();
    for (int pages = 0; pages < kMaxPagesPerTrigger; ++pages) {
        // Tested before each page, so a closing program does not start the next one of a chain.
        if (AppClosing.load())
            return eventResult;
        if (FindNextPage(unit, timing) == 0)
            return eventResult;
        triggerUnit = unit;
        // Without a runner, or when no thread can be made, the page counts as run.
        const int stateBefore = state;
        // The page body runs in EventThreadProc; its requests come back to ServeEventRequest on
        // this thread.
        if (runner != nullptr)
            runner->RunPage([this] { EventThreadProc(); }, ServeEventRequest);
        // F7 of test play, pressed while the page ran, sent the stage to its clear; the code
        // after the page would set the next state over it, so it counts as the page's own clear.
        if (state == kStageClear && stateBefore != kStageClear)
            eventResult = kEventResultClear;
        if (eventResult == kEventResultClear || eventResult == kEventResultGameOver) {
            state = eventResult == kEventResultClear ? kStageClear : kStageGameOver;
            subState = 0;
            return eventResult;
        }
        currentEvent->firedFlag = 1;
    }
    return eventResult;
}

// Stops at the first nonzero result: if the second of three timings clears the stage, the third is
// not fired.
int StageScene::FireSequence(Unit* unit, const std::vector<int32_t>& timings)
{
    for (const int32_t timing : timings)
        if (const int result = FireTrigger(unit, timing); result != 0)
            return result;
    return 0;
}

int StageScene::FireTurnStart(int turnSide)
{
    return FireSequence(nullptr, TurnStartTimings(turnSide));
}

// Clears the acted flags of the side whose turn is ending and switches side before the events
// fire, so their pages already see the other phase.
int StageScene::FireTurnEnd(int turnSide)
{
    if (turnSide == kTurnPlayer) {
        for (FriendUnit& unit : PartyList)
            if (unit.classId != 0)
                unit.acted = 0;
        side = kPhaseEnemy;
    } else {
        for (EnemyUnit* enemy : enemies)
            enemy->acted = 0;
        side = kPhasePlayer;
    }
    const int result = FireSequence(nullptr, TurnEndTimings(turnSide));
    // The turn number rises only after the enemy's half, and after its events, which still see the
    // old number. A clear or game over leaves it unchanged.
    if (result == 0 && turnSide != kTurnPlayer)
        ++turn;
    return result;
}

int StageScene::FireActionEnd(Unit* unit)
{
    // Set before the events are fired, and it stays set even when they end the stage.
    if (unit != nullptr)
        unit->acted = 1;
    return FireSequence(unit, ActionEndTimings(unit));
}

// Stores the choice for the event thread: EventThreadProc reads currentPage and FireTrigger marks
// currentEvent. When nothing matches, currentPage is null and currentEvent keeps its former value.
int StageScene::FindNextPage(Unit* unit, int timing)
{
    currentTiming = timing;
    currentPage = nullptr;
    // The leading :: selects the free function; the plain name would find this member.
    const PageChoice choice = ::FindNextPage(CurrentStage.events, unit, timing, &matchedUnits, ContextOf(*this));
    if (choice.page == nullptr)
        return 0;
    currentEvent = choice.event;
    currentPage = choice.page;
    return 1;
}

int StageScene::PageConditionsMet(EventPage* page, Event* event)
{
    return page != nullptr && event != nullptr && ::PageConditionsMet(*page, *event, ContextOf(*this)) ? 1 : 0;
}

EventPage* StageScene::FirstActivePage(Event* event)
{
    return event != nullptr ? ::FirstActivePage(*event, ContextOf(*this)) : nullptr;
}

int StageScene::EvalAreaCondition(Unit* unit, Event* event, EventPage* page, Vector<Unit*>* list)
{
    if (event == nullptr || page == nullptr)
        return 0;
    return ::EvalAreaCondition(unit, *event, *page, list, ContextOf(*this)) ? 1 : 0;
}

int StageScene::EvalCondition(Vector<Unit*>* list, Unit* acting, Event* event, int area, int subject, int group)
{
    if (event == nullptr)
        return 0;
    return ::EvalCondition(list, acting, *event, area, subject, group, ContextOf(*this)) ? 1 : 0;
}

// Tests a list given by the caller in place of the stage's own allies. Only the local context is
// changed, so the scene's list stays as it is.
int StageScene::MatchAllies(Vector<Unit*>* list, const Vector<FriendUnit*>& units, Event* event, int area, int group)
{
    MatchContext context = ContextOf(*this);
    context.allies = &units;
    return event != nullptr && ::EvalCondition(list, nullptr, *event, area, kSubjectPlayerUnits, group, context) ? 1 : 0;
}

int StageScene::MatchEnemies(Vector<Unit*>* list, const Vector<EnemyUnit*>& units, Event* event, int area, int group)
{
    MatchContext context = ContextOf(*this);
    context.enemies = &units;
    return event != nullptr && ::EvalCondition(list, nullptr, *event, area, kSubjectEnemies, group, context) ? 1 : 0;
}

int StageScene::MatchUnitInArea(Vector<Unit*>* list, Unit* unit, Event* event, int area, int group)
{
    return event != nullptr && ::EvalCondition(list, unit, *event, area, kSubjectActingUnit, group, ContextOf(*this)) ? 1 : 0;
}

int StageScene::IsOnEventCell(const Unit* unit, const Event* event) const
{
    // The unit must be active, so coordinates left in an inactive unit cannot match the event's
    // cell.
    return event != nullptr && IsUnitActive(unit) != 0 && unit->x == event->x && unit->y == event->y ? 1 : 0;
}

int StageScene::IsInPositionGroup(const Unit* unit, const Vector<MapPoint>& cells) const
{
    return IsUnitActive(unit) != 0 && PositionGroupContains(unit->x, unit->y, cells) != 0 ? 1 : 0;
}

// nameSlot must have room for kMenuNameBytes bytes. It is written in both cases: an empty text
// when no page offers a command, so an old name cannot remain.
int StageScene::FindSpecialCommand(Unit* unit, char* nameSlot)
{
    const PageChoice choice = ::FindSpecialCommand(CurrentStage.events, unit, ContextOf(*this));
    if (choice.page == nullptr) {
        nameSlot[0] = '\0';
        return 0;
    }
    CopyMenuName(nameSlot, kMenuNameBytes, choice.page->specialCommand);
    return 1;
}

// Runs the commands of currentPage in order on the event thread. A handler that returns 0 is
// called again at the next step with the same index, so a command can last many frames and keep
// its place in commandProgress. The loop ends when the runner says so, when the commands run out,
// or when a finished command has set eventResult.
void StageScene::EventThreadProc()
{
    EventPageRunner* runner = CurrentEventPageRunner();
    EventPage* page = currentPage;
    if (runner == nullptr || page == nullptr)
        return;
    // Each page begins with fresh progress, whatever the last page left behind.
    commandProgress = 0;
    std::size_t index = 0;
    for (;;) {
        const PageStep step = runner->BeginStep();
        if (step == PageStep::kEnd)
            return;
        if (step == PageStep::kIdle)
            continue;
        if (index >= page->acts.size())
            return;
        currentAct = &page->acts[index];
        int finished = 1;
        // The code comes from the stage data, so it is checked before it indexes the handler
        // table. An unknown code leaves finished at 1 and is passed over; with 0 the page would
        // repeat it without end.
        if (currentAct->code >= 0 && currentAct->code < kCommandCount) {
            const CommandHandler handler = commandHandlers[currentAct->code];
            finished = (this->*handler)();
        }
        else
            ReportPrintf(platform::Sjis("不明なイベントコマンド %d を飛ばしました"), static_cast<int>(currentAct->code));
        if (finished != 0) {
            // A result ends the page at once, so commands after a clear or game over are not run.
            if (eventResult != kEventResultNone)
                return;
            ++index;
            // The next command must not start with the progress of the one before.
            commandProgress = 0;
        }
        runner->EndStep();
    }
}

// Does nothing when no scene is current; otherwise it runs the page loop inside RunGuarded.
void EventThreadEntry()
{
    if (StageScene* stage = CurrentStageScene())
        RunGuarded("Event thread", [stage] { stage->EventThreadProc(); });
}

/*
 * Turns a plain description of a stage into the byte string of a stage file, in the layout its
 * version calls for. StageFile writes the header, names and cells itself and calls the Append
 * functions for the lists, all into one buffer in file order. Values go out behind their counts,
 * so a count and what follows it must be changed together. Nothing is checked on the way:
 * contradictory sizes and indexes are written as given, which lets tests feed the loader bad
 * grids.
 */
#pragma once
// Stage-file bytes of any data version, written by hand as an older or foreign tool would.
#include "tests/events/EventBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stage_test {

using record_test::Bytes;

struct GroupSpec {
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    std::vector<std::pair<int32_t, int32_t>> cells;
};

struct PlacementSpec {
    int32_t enemyId = 1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t group = 0;
    std::vector<int32_t> aiGroups; // one behaviour entry per value, naming that position group
};

struct ConditionSpec {
    int32_t kind = 0;
    int32_t placement = 0;
    int32_t group = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t second = 0;
    std::string text;
};

struct EventSpec {
    int32_t x = 0;
    int32_t y = 0;
    std::vector<event_test::ActSpec> acts;
    int32_t pageGroup = 0;
};

// The defaults agree with one another: 20 columns fit a stride of 32, which is 1 << 5, giving 480
// cells. A test changes just the members it is about.
struct StageSpec {
    int32_t version = 443;
    int32_t width = 20;
    int32_t height = 15;
    int32_t stride = 32;
    int32_t shift = 5;
    int32_t deploymentGroup = 0;
    int32_t clearMoney = 100;
    int32_t percents[3] = {30, 90, 40};
    std::string name = "s";
    std::vector<int32_t> cells; // empty: stride * height cells of 0
    // An empty cells vector already means a zero-filled grid, so this flag is the way to write a
    // file with no cells. It must be false for a negative height, whose conversion to size_t would
    // ask for a huge vector.
    bool writeCells = true;
    std::vector<GroupSpec> groups = {{}, {}};
    std::vector<PlacementSpec> placements;
    std::vector<EventSpec> events;
    std::vector<ConditionSpec> victory;
    std::vector<ConditionSpec> defeat;
    std::vector<ConditionSpec> other;
};

inline void AppendGroups(Bytes& out, const StageSpec& stage)
{
    out.I32(static_cast<int32_t>(stage.groups.size()));
    for (const GroupSpec& group : stage.groups) {
        out.Ints({2, group.anchorX, group.anchorY}).I32(1).Str("g").I32(static_cast<int32_t>(group.cells.size()));
        for (auto [x, y] : group.cells)
            out.Ints({x, y});
    }
}

inline void AppendPlacements(Bytes& out, const StageSpec& stage)
{
    out.I32(static_cast<int32_t>(stage.placements.size()));
    for (const PlacementSpec& placement : stage.placements) {
        out.Ints({4, placement.enemyId, placement.x, placement.y, placement.group, 0});
        out.I32(static_cast<int32_t>(placement.aiGroups.size()));
        // Five integers, of which the last is the group, then a string count of 0.
        for (int32_t group : placement.aiGroups)
            out.Ints({5, 0, 0, 1, 0, group, 0});
    }
}

inline void AppendEvents(Bytes& out, const StageSpec& stage, const std::vector<EventSpec>& events)
{
    out.I32(static_cast<int32_t>(events.size()));
    for (const EventSpec& event : events) {
        event_test::AppendEventHead(out, stage.version, event.x, event.y, 1);
        event_test::AppendPage(out, stage.version, event.acts, 0, event.pageGroup);
    }
}

// Before version 79 a condition has three integers, without group, x and y; a value set for those
// in the spec is then not written.
inline void AppendConditions(Bytes& out, int32_t version, const std::vector<ConditionSpec>& list)
{
    out.I32(static_cast<int32_t>(list.size()));
    for (const ConditionSpec& c : list) {
        if (version >= 79)
            out.Ints({6, c.kind, c.placement, c.group, c.x, c.y, c.second});
        else
            out.Ints({3, c.kind, c.placement, c.second});
        out.I32(1).Str(c.text);
    }
}

inline std::string StageFile(const StageSpec& stage)
{
    Bytes out;
    const int32_t v = stage.version;
    out.I32(v).I32(v >= 83 ? 9 : 6);
    out.Ints({stage.width, stage.height, stage.stride, stage.shift, stage.deploymentGroup, stage.clearMoney});
    if (v >= 83)
        out.Ints({stage.percents[0], stage.percents[1], stage.percents[2]});
    out.I32(2).Str(stage.name).Str("");
    if (stage.writeCells) {
        std::vector<int32_t> cells = stage.cells;
        if (cells.empty())
            cells.assign(static_cast<std::size_t>(stage.stride) * static_cast<std::size_t>(stage.height), 0);
        out.I32(static_cast<int32_t>(cells.size()));
        for (int32_t cell : cells)
            out.I32(cell);
    } else {
        out.I32(0);
    }
    // From version 102 the groups precede the placements and events that refer to them; before
    // that they follow both.
    if (v >= 102) {
        AppendGroups(out, stage);
        AppendPlacements(out, stage);
        AppendEvents(out, stage, stage.events);
        // The second event list is part of both layouts, so its count of 0 must be written too.
        AppendEvents(out, stage, {});
    } else {
        AppendPlacements(out, stage);
        AppendEvents(out, stage, stage.events);
        AppendEvents(out, stage, {});
        AppendGroups(out, stage);
    }
    AppendConditions(out, v, stage.victory);
    AppendConditions(out, v, stage.defeat);
    if (v >= 78)
        AppendConditions(out, v, stage.other);
    return out;
}

} // namespace stage_test

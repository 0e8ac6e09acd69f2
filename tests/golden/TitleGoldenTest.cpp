// The title of the demo game in the nine display modes: halfway through its fade-in, the menu
// with its cursor, and the save list opened from "continue" (the list's texts are drawn with the
// fonts).
#include "tests/support/GoldenFrames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

struct TitleRow {
    const char* name;
    const char* script;
    int frames;
};

const TitleRow kTitleRows[] = {
    {"fading", "", 5},
    {"menu", "", 40},
    {"savelist", "40+DOWN 41-DOWN 50+Z 51-Z", 70},
};

void PrintTo(const TitleRow& row, std::ostream* out) { *out << row.name; }

std::string RowAndModeName(const ::testing::TestParamInfo<std::tuple<TitleRow, golden::DisplayMode>>& param)
{
    return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
}

class TitleGolden : public ::testing::TestWithParam<std::tuple<TitleRow, golden::DisplayMode>> {};

TEST_P(TitleGolden, MatchesTheStoredFrame)
{
    const auto& [row, mode] = GetParam();
    golden::SceneRun run(mode);
    ASSERT_TRUE(run.Start(row.script));
    golden::ExpectMatchesGolden(std::string("title-") + row.name + "-" + mode.name, run.RunFrames(row.frames));
}

INSTANTIATE_TEST_SUITE_P(RowsAndModes, TitleGolden,
                         ::testing::Combine(::testing::ValuesIn(kTitleRows),
                                            ::testing::ValuesIn(golden::kDisplayModes)),
                         RowAndModeName);

} // namespace

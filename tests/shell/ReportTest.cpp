/*
 * Checks the report file, the trace log and the message boxes tied to them by writing through the
 * public calls and reading the files back. The tests work in a temporary game folder, and recorded
 * boxes stand in for real ones where a box could appear. ReportOpen has to come before the report
 * calls, and DebugLogSetup before the trace calls it switches. Both logs are also written from
 * several threads at once, to show that no line is lost or torn.
 */
#include "base/Report.h"

#include "base/MessageBoxes.h"
#include "base/TraceLog.h"
#include "platform/Cp932.h"
#include "shell/SystemInfo.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <regex>
#include <sstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using test_support::TempGameFolder;

namespace {

// The line break that ends the text adds no empty line, and an empty text gives an empty list, so
// the size equals the number of lines written.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(Report, IsCreatedEmptyAtEveryStartAndKeepsItsLinesInOrder)
{
    TempGameFolder folder;
    folder.WriteFile("Report_Game.txt", "a line of the last run\n");
    ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    EXPECT_EQ(folder.ReadFile("Report_Game.txt"), "");
    ReportPrintf("App : ver %s", "443");
    ReportError("%s のロードに失敗！", "data\\database\\System.dat");
    // ReportLine takes finished text, so "%d" must reach the file as it stands, with no argument
    // to go with it.
    ReportLine("100% done %d");
    EXPECT_EQ(folder.ReadFile("Report_Game.txt"),
              "App : ver 443\ndata\\database\\System.dat のロードに失敗！\n100% done %d\n");
}

TEST(Report, AFormattedTextIsNeverUsedAsAFormatAgain)
{
    TempGameFolder folder;
    test_support::RecordingMessageBoxes boxes;
    ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    // The percent signs arrive as an argument here and must come out unchanged. Formatting the
    // result a second time would read arguments that were not passed, and %n would even write
    // through one of them.
    ReportErrorBox("%s", "50%d %s %n");
    // Takes plain text like ReportLine, and ends up in the same report file and in a box of its
    // own.
    DebugLogFatal("fatal %s %n");
    EXPECT_EQ(folder.ReadFile("Report_Game.txt"), "50%d %s %n\nfatal %s %n\n");
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "50%d %s %n");
    EXPECT_EQ(boxes.Boxes()[0].caption, "エラー");
    EXPECT_EQ(boxes.Boxes()[1].text, "fatal %s %n");
}

TEST(Report, WithoutAReportFileNothingIsWrittenAndNoBoxShown)
{
    TempGameFolder folder;
    test_support::RecordingMessageBoxes boxes;
    ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    std::filesystem::remove(folder.Path() / "Report_Game.txt");
    std::filesystem::create_directory(folder.Path() / "Report_Game.txt"); // cannot be opened now
    platform::GameFolder().Invalidate();
    EXPECT_EQ(ReportPrintf("x"), 0);
    // The box depends on the report line: when the line cannot be written, the call answers 0 and
    // shows nothing.
    EXPECT_EQ(ReportErrorBox("x"), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// ReportOpen creates the file but not the folder it should lie in.
TEST(Report, ReportOpenFailsWhereNoFileCanBeCreated)
{
    TempGameFolder folder;
    EXPECT_EQ(ReportOpen("missing\\Report_Game.txt"), 0);
}

// Six threads write 200 lines each, so exactly 1200 must arrive. Two appends at the same position
// would lose a line or mix two together.
TEST(Report, ConcurrentAppendsNeverOverwriteEachOther)
{
    TempGameFolder folder;
    ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    constexpr int kThreads = 6;
    constexpr int kLines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                ReportPrintf("thread %d line %d", t, i);
        });
    for (auto& writer : writers)
        writer.join();
    const auto lines = Lines(folder.ReadFile("Report_Game.txt"));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    // Holds the next line number expected from each thread. Lines of different threads may mix in
    // any order, but those of one thread must count up from 0 without a gap.
    std::vector<int> nextLine(kThreads, 0);
    // One digit is enough for the thread number while kThreads is at most 10.
    const std::regex pattern("thread (\\d) line (\\d+)");
    for (const std::string& line : lines) {
        std::smatch match;
        // regex_match has to cover the whole line, so a torn line or two lines run together stop
        // the test here.
        ASSERT_TRUE(std::regex_match(line, match, pattern)) << line;
        const int thread = std::stoi(match[1]);
        EXPECT_EQ(std::stoi(match[2]), nextLine[thread]++);
    }
}

TEST(Report, SystemAndDisplayReportsHaveTheirLinesInOrder)
{
    TempGameFolder folder;
    ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    EXPECT_EQ(ReportSystemInfo(), 1);
    DisplayReportData display;
    display.windowed = true;
    display.bitsPerPixel = 32;
    display.hasDirectDraw = true;
    // 64 * 1024 * 1024 bytes must be printed as 64.000MB. The free amount is not set here and is
    // expected as 0.000MB.
    display.videoMemoryTotalBytes = 64.0 * 1024 * 1024;
    display.refreshRate = 60;
    EXPECT_EQ(ReportDisplayInfo(display, 1), 1);

    const auto lines = Lines(folder.ReadFile("Report_Game.txt"));
    // Seven lines of system data followed by five of display data. Figures that depend on the
    // machine are matched by shape, those set above by their exact value.
    const std::vector<std::string> patterns = {
        R"(OS : Linux \S+ PID 0 Build \d+)",
        R"(CPU : .* [1-9]\d*)", // a clock is always found: measured, or the kernel's figure
        R"(Mem Total : \d+\.\d{3}MB)",
        R"(Mem Free : +\d+MB)",
        R"(Vir Total : 0\.000MB)",
        R"(Vir Free : +0MB)",
        R"(HD Free : +\d+MB)",
        R"(Mode : Window)",
        R"(Bpp : 32)",
        R"(VRAM Total : 64\.000MB)",
        R"(VRAM Free : 0\.000MB)",
        R"(RR : 60)",
    };
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(lines.size(), patterns.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << lines[i];
}

TEST(TraceLog, IsNeverWrittenWhileSwitchedOff)
{
    TempGameFolder folder;
    test_support::RecordingMessageBoxes boxes;
    // While the log is off, neither the plain nor the formatted call may create the file, and
    // DebugErrorBox stays silent too.
    DebugLogSetup(0, "EC_Game.txt");
    DebugLog("a");
    DebugLogF("%d", 1);
    DebugErrorBox("a box");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "EC_Game.txt"));
    EXPECT_TRUE(boxes.Boxes().empty());

    folder.WriteFile("EC_Game.txt", "old run\n");
    DebugLogSetup(1, "EC_Game.txt");
    DebugLog("first");
    DebugLogF("second %d", 2);
    EXPECT_EQ(folder.ReadFile("EC_Game.txt"), "first\nsecond 2\n") << "the first write of a run starts the file afresh";
    // The switch outlives this test, so it is turned off again for the tests that run later in the
    // same process.
    DebugLogSetup(0, "EC_Game.txt");
}

TEST(TraceLog, LinesOfOtherThreadsAreNotWipedByTheFirstWriteOfARun)
{
    // The first write of a run starts the file afresh; a line another thread wrote at that moment
    // must come after the fresh start, not before it. Each run is a child process of its own.
    TempGameFolder folder;
    constexpr int kRuns = 150;
    constexpr int kThreads = 8;
    int runsWithLostLines = 0;
    for (int run = 0; run < kRuns; ++run) {
        const std::string name = "EC_" + std::to_string(run) + ".txt";
        folder.WriteFile(name, "old run\n");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child does the writing and leaves through _exit, which skips destructors and exit
        // handlers; otherwise it would carry on as a second copy of the test program.
        if (child == 0) {
            DebugLogSetup(1, name.c_str());
            // A starting gate: each thread counts itself in and waits until all eight are there,
            // so that their first writes fall as close together as possible.
            std::atomic<int> ready{0};
            std::vector<std::thread> writers;
            for (int t = 0; t < kThreads; ++t)
                writers.emplace_back([&ready, t] {
                    ++ready;
                    while (ready.load() < kThreads)
                        std::this_thread::yield();
                    DebugLogF("thread %d", t);
                });
            for (auto& writer : writers)
                writer.join();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that crashed or was killed fails the test at once, instead of being counted as a
        // run with lost lines.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const auto lines = Lines(folder.ReadFile(name));
        // Counts just the threads' own lines, eight per run, so their order does not matter. Runs
        // with a loss are added up instead of stopping at the first, which shows how often it
        // happens in 150 tries.
        if (std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("thread "); }) !=
            kThreads)
            ++runsWithLostLines;
    }
    EXPECT_EQ(runsWithLostLines, 0);
}

TEST(Report, AReportThatCannotBeWrittenIsSaidOnceOnTheStandardError)
{
    TempGameFolder folder;
    ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    // A line that succeeds first shows that the report worked, so the failures below come from the
    // folder put in its place.
    ASSERT_EQ(ReportLine("first"), 1);
    // The file taken away and a folder in its place: as good as a full disk for the appends.
    std::filesystem::remove(folder.Path() / "Report_Game.txt");
    std::filesystem::create_directory(folder.Path() / "Report_Game.txt");
    // Capturing starts right before the two failing calls, so the text holds nothing from the
    // setup.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReportLine("lost one"), 0);
    EXPECT_EQ(ReportPrintf("lost %s", "two"), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write to Report_Game.txt"), std::string::npos) << said;
    EXPECT_NE(said.find("lost one"), std::string::npos) << said;
    // The second failure still answers 0 to its caller but adds nothing to the standard error; the
    // message names the file and quotes the first lost line.
    EXPECT_EQ(said.find("lost two"), std::string::npos) << "said once, not per line: " << said;
}

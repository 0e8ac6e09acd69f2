// check-layout SOURCE_DIR: the checks that keep the source tree's floors apart, run by CTest.
//  - A file includes only its own floor and those under it: platform < base < media < data < game
//    < shell, where data (the records) stands on base and platform alone.
//  - No two sources call each other, directly or around a loop: the source of one concept including
//    the header of another is a call from one to the other (a header and its source are one
//    concept; a header including a header for its types is not a call).
//  - Only platform/ includes the Linux libraries' headers; the test and benchmark files that
//    measure or check against those libraries themselves are named below.
// Prints every breach and exits 1 when there is one.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kProductFloors = {"platform", "base", "media", "data", "game", "shell"};

// The floors a file of each floor may include.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {"platform"}},
    {"base", {"platform", "base"}},
    {"media", {"platform", "base", "media"}},
    {"data", {"platform", "base", "data"}},
    {"game", {"platform", "base", "media", "data", "game"}},
    {"shell", {"platform", "base", "media", "data", "game", "shell"}},
};

const std::vector<std::string> kLibraryHeaderPrefixes = {"SDL", "ft2build", "freetype", "fluidsynth", "vorbis", "ogg",
                                                         "fontconfig", "png"};

// Files outside platform/ that include a library header on purpose.
const std::set<std::string> kLibraryHeaderUsers = {
    "bench/Goals.cpp",              // SDL's blit is a yardstick; its event queue takes the wakes
    "bench/PixelCore.cpp",          // SDL's own blit is the yardstick of the pixel core
    "tests/input/KeyTableTest.cpp", // the key table is checked against SDL's scancodes
    "tests/support/PngFile.cpp",    // golden frames are stored as PNG (tests only)
};

struct Include {
    std::string target; // as written between the quotes or brackets
    bool system = false;
    int line = 0;
};

std::vector<Include> ReadIncludes(const fs::path& file)
{
    static const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (std::regex_search(text, match, pattern))
            includes.push_back({match[2].str(), match[1].str() == "<", line});
    }
    return includes;
}

std::string FloorOf(const std::string& relative)
{
    const std::string first = relative.substr(0, relative.find('/'));
    return std::find(kProductFloors.begin(), kProductFloors.end(), first) != kProductFloors.end() ? first : "";
}

// A header and its source are one concept: "data/Unit.h" and "data/Unit.cpp" are "data/Unit".
std::string ConceptOf(const std::string& relative) { return relative.substr(0, relative.rfind('.')); }

bool IsSource(const fs::path& path) { return path.extension() == ".cpp" || path.extension() == ".h"; }

// Loops of the concept graph, one line each (Tarjan's strongly connected components).
std::vector<std::string> FindLoops(const std::map<std::string, std::set<std::string>>& graph)
{
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack, loops;
    int counter = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        index[node] = low[node] = counter++;
        stack.push_back(node);
        onStack.insert(node);
        if (const auto edges = graph.find(node); edges != graph.end())
            for (const std::string& next : edges->second) {
                if (!index.count(next)) {
                    visit(next);
                    low[node] = std::min(low[node], low[next]);
                } else if (onStack.count(next)) {
                    low[node] = std::min(low[node], index[next]);
                }
            }
        if (low[node] != index[node])
            return;
        std::vector<std::string> component;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            component.push_back(member);
        } while (member != node);
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            std::string text;
            for (const std::string& name : component)
                text += (text.empty() ? "" : " <-> ") + name;
            loops.push_back(text);
        }
    };
    for (const auto& [node, edges] : graph)
        if (!index.count(node))
            visit(node);
    return loops;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: check-layout SOURCE_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    int breaches = 0;
    std::map<std::string, std::set<std::string>> concepts;
    for (const char* top : {"platform", "base", "media", "data", "game", "shell", "tools", "tests", "bench"}) {
        if (!fs::is_directory(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            const std::string floor = FloorOf(relative);
            for (const Include& include : ReadIncludes(entry.path())) {
                if (include.system) {
                    const bool library = std::any_of(kLibraryHeaderPrefixes.begin(), kLibraryHeaderPrefixes.end(),
                                                     [&](const std::string& prefix) { return include.target.rfind(prefix, 0) == 0; });
                    if (library && floor != "platform" && !kLibraryHeaderUsers.count(relative)) {
                        std::printf("%s:%d: a library header outside platform/: <%s>\n", relative.c_str(), include.line,
                                    include.target.c_str());
                        ++breaches;
                    }
                    continue;
                }
                const std::string targetFloor = FloorOf(include.target);
                if (floor.empty() || targetFloor.empty())
                    continue;
                if (!kMayInclude.at(floor).count(targetFloor)) {
                    std::printf("%s:%d: %s/ includes the floor above it: \"%s\"\n", relative.c_str(), include.line, floor.c_str(),
                                include.target.c_str());
                    ++breaches;
                }
                if (entry.path().extension() == ".cpp" && ConceptOf(include.target) != ConceptOf(relative))
                    concepts[ConceptOf(relative)].insert(ConceptOf(include.target));
            }
        }
    }
    for (const std::string& loop : FindLoops(concepts)) {
        std::printf("include loop: %s\n", loop.c_str());
        ++breaches;
    }
    if (breaches == 0)
        std::printf("layout holds\n");
    return breaches == 0 ? 0 : 1;
}

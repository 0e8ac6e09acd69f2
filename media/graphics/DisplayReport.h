#pragma once
#include <string>
#include <vector>

// What the graphics layer knows of the display set-up, for the display report.
struct DisplayReportData {
    bool windowed = true;
    int bitsPerPixel = 0;
    bool hasDirectDraw = false; // the DirectDraw back end: video memory and refresh rate lines
    double videoMemoryTotalBytes = 0;
    double videoMemoryFreeBytes = 0;
    unsigned refreshRate = 0;
    bool direct3D = false;
    std::vector<std::string> direct3DLines; // the Direct3D report, already formatted
};

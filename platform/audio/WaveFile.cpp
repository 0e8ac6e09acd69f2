/*
 * Reads and builds RIFF wave images in memory, with helpers that load a file and make a test tone.
 * ReadWave walks the chunks through FindChunk in a fixed order: the form, then 'fmt ', then 'data'
 * from where 'fmt ' ended. It hands back a view of the sample bytes, not a copy, so the input
 * bytes must outlive the WaveData. MakePcmFormat works out the derived fields that MakeWaveFile
 * writes unchecked, and SynthesiseTone yields bytes that fit a format of one channel and 16 bits.
 */
#include "platform/audio/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace platform::audio {

namespace {

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct Chunk {
    std::size_t dataStart = 0; // offset of the chunk's data
    uint32_t size = 0;         // as the header says
    std::size_t next = 0;      // offset after the data and its pad byte
};

// Finds the chunk with the given id in [from, end); a header that does not fit ends the search.
bool FindChunk(std::span<const uint8_t> file, std::size_t from, std::size_t end, const char* id, Chunk& found)
{
    std::size_t at = from;
    while (at + 8 <= end) {
        Chunk chunk;
        chunk.size = U32(file.data() + at + 4);
        chunk.dataStart = at + 8;
        // Summed in 64 bits, so a size near 4 GiB cannot wrap where size_t has 32. An odd size
        // takes a pad byte: data at 20 with size 5 gives next 26.
        const uint64_t next = static_cast<uint64_t>(chunk.dataStart) + chunk.size + (chunk.size & 1u);
        chunk.next = static_cast<std::size_t>(std::min<uint64_t>(next, end));
        if (std::memcmp(file.data() + at, id, 4) == 0) {
            found = chunk;
            return true;
        }
        if (next >= end)
            return false;
        at = chunk.next;
    }
    return false;
}

} // namespace

WaveReadResult ReadWave(std::span<const uint8_t> file, WaveData& out)
{
    // Cleared first, so a failed read leaves no samples of an earlier call. After NotPcm or
    // NoDataChunk the format already parsed stays in out.
    out = WaveData{};
    const std::size_t fileEnd = file.size();

    // The RIFF chunk of form 'WAVE' among the top-level chunks.
    std::size_t at = 0;
    Chunk riff;
    bool haveRiff = false;
    while (FindChunk(file, at, fileEnd, "RIFF", riff)) {
        if (riff.dataStart + 4 <= fileEnd && riff.size >= 4 &&
            std::memcmp(file.data() + riff.dataStart, "WAVE", 4) == 0) {
            haveRiff = true;
            break;
        }
        // A RIFF chunk of another form is skipped whole, and the search goes on behind it.
        if (riff.next >= fileEnd)
            break;
        at = riff.next;
    }
    if (!haveRiff)
        return WaveReadResult::NotRiffWave;
    // The size field may claim more than the file holds, so the form ends at whichever limit comes
    // first.
    const std::size_t formEnd =
        static_cast<std::size_t>(std::min<uint64_t>(static_cast<uint64_t>(riff.dataStart) + riff.size, fileEnd));
    const std::size_t formStart = riff.dataStart + 4;

    Chunk fmt;
    if (!FindChunk(file, formStart, formEnd, "fmt ", fmt))
        return WaveReadResult::NoFormatChunk;
    if (fmt.size > 18 || fmt.dataStart + fmt.size > formEnd)
        return WaveReadResult::FormatTooLarge;
    // Zero-filled, so a 16-byte 'fmt ' chunk gives cbSize 0 and a shorter one gives 0 for the
    // fields it lacks.
    uint8_t raw[18] = {};
    std::memcpy(raw, file.data() + fmt.dataStart, fmt.size);
    out.format.formatTag = U16(raw);
    out.format.channels = U16(raw + 2);
    out.format.samplesPerSec = U32(raw + 4);
    out.format.avgBytesPerSec = U32(raw + 8);
    out.format.blockAlign = U16(raw + 12);
    out.format.bitsPerSample = U16(raw + 14);
    out.format.cbSize = U16(raw + 16);
    if (out.format.formatTag != kWaveFormatPcm)
        return WaveReadResult::NotPcm;

    Chunk data;
    if (!FindChunk(file, fmt.next, formEnd, "data", data))
        return WaveReadResult::NoDataChunk;
    const std::size_t available = formEnd - std::min(formEnd, data.dataStart);
    // A 'data' chunk that claims 1000 bytes with 600 left in the form gives 600 bytes and sets
    // truncated.
    const std::size_t size = std::min<std::size_t>(data.size, available);
    out.truncated = size < data.size;
    out.samples = file.subspan(data.dataStart, size);
    return WaveReadResult::Ok;
}

bool ReadWholeFile(std::FILE* file, std::vector<uint8_t>& bytes, std::size_t maxBytes)
{
    bytes.clear();
    if (!file || std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long length = std::ftell(file);
    // The sign is tested before the cast, which would turn a failed ftell's -1 into a huge length.
    // The size limit is checked before memory is taken.
    if (length < 0 || static_cast<unsigned long>(length) > maxBytes || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    try {
        bytes.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    // Drops the zero bytes that the first resize left behind when fread delivers fewer than the
    // measured length.
    bytes.resize(got);
    return true;
}

PcmFormat MakePcmFormat(uint16_t channels, uint16_t bits, uint32_t rate)
{
    PcmFormat format;
    format.formatTag = kWaveFormatPcm;
    format.channels = channels;
    format.bitsPerSample = bits;
    format.samplesPerSec = rate;
    // Bytes per frame: 2 channels of 16 bits give 4, and a rate of 44100 then gives 176400 bytes a
    // second.
    format.blockAlign = static_cast<uint16_t>(channels * (bits / 8));
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

std::vector<uint8_t> MakeWaveFile(const PcmFormat& format, std::span<const uint8_t> samples)
{
    std::vector<uint8_t> out;
    // RIFF header and form type take 12 bytes, 'fmt ' 24 and the 'data' header 8, which makes 44;
    // the extra one is for the pad byte.
    out.reserve(44 + samples.size() + 1);
    auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto putId = [&out](const char* id) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(id[i]));
    };
    const auto dataSize = static_cast<uint32_t>(samples.size());
    putId("RIFF");
    // Counts what follows this field, pad byte included: 100 sample bytes give 136.
    put32(4 + 8 + 16 + 8 + dataSize + (dataSize & 1u));
    putId("WAVE");
    putId("fmt ");
    put32(16);
    put16(format.formatTag);
    put16(format.channels);
    put32(format.samplesPerSec);
    put32(format.avgBytesPerSec);
    put16(format.blockAlign);
    put16(format.bitsPerSample);
    putId("data");
    // The chunk's own size leaves the pad byte out; FindChunk adds it again from the odd bit.
    put32(dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    if (dataSize & 1u)
        out.push_back(0);
    return out;
}

std::vector<uint8_t> SynthesiseTone(uint32_t rate, double hz, double seconds, double amplitude)
{
    const auto frames = static_cast<std::size_t>(rate * seconds);
    // One two-hundredth of a second, 220 frames at 44100. At least 1, so the divisions below stay
    // defined at rates under 200.
    const std::size_t fade = std::max<std::size_t>(1, rate / 200);
    std::vector<uint8_t> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        double envelope = 1.0;
        if (i < fade)
            envelope = static_cast<double>(i) / fade;
        else if (frames - i < fade)
            envelope = static_cast<double>(frames - i) / fade;
        const double value = amplitude * envelope * std::sin(2 * std::numbers::pi * hz * i / rate);
        // Clamped before scaling, so an amplitude above 1 flattens the peaks and cannot wrap round
        // in 16 bits.
        const auto sample = static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
        out[i * 2] = static_cast<uint8_t>(sample & 0xFF);
        out[i * 2 + 1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
    }
    return out;
}

} // namespace platform::audio

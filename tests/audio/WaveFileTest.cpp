/*
 * Builds small RIFF/WAVE files as byte strings and checks what ReadWave makes of them. Fmt gives a
 * format body, Chunk wraps a body in an id and a size, and Riff wraps the chunks in the outer
 * header; Read hands the bytes over as a span. Chunk and Riff can declare a size that differs from
 * the bytes they hold, which is how damaged files are made. The last test goes the other way round
 * and reads back what MakeWaveFile produced.
 */
#include "platform/audio/WaveFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::audio;

namespace {

// Shifts the bytes out low byte first whatever the host's byte order, as RIFF sizes need: 100
// gives 64 00 00 00.
std::string U32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// The size field holds the unpadded length plus sizeAdjust, while the padding follows the real
// length: "abc" declares 3 and takes four bytes, so that the next chunk starts on an even offset.
std::string Chunk(const std::string& id, const std::string& body, int sizeAdjust = 0)
{
    std::string s = id + U32(static_cast<uint32_t>(static_cast<int>(body.size()) + sizeAdjust)) + body;
    if (body.size() & 1u)
        s += '\0';
    return s;
}

std::string Fmt(uint16_t tag, std::size_t size = 16)
{
    std::string s(size, '\0');
    // One channel, 22050 Hz (0x5622), 22050 bytes a second, blocks of 1 byte and 8 bits. Bytes
    // past the sixteenth stay zero.
    const uint8_t pcm[16] = {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8), 1, 0, 0x22, 0x56, 0, 0,
                             0x22, 0x56, 0, 0, 1, 0, 8, 0};
    for (std::size_t i = 0; i < std::min<std::size_t>(16, size); ++i)
        s[i] = static_cast<char>(pcm[i]);
    return s;
}

std::string Riff(const std::string& body, int sizeAdjust = 0)
{
    return Chunk("RIFF", "WAVE" + body, sizeAdjust);
}

WaveReadResult Read(const std::string& bytes, WaveData& out)
{
    return ReadWave(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), out);
}

} // namespace

TEST(WaveReader, ReadsFormatAndSamplesSkippingOtherChunks)
{
    // The LIST body has an odd length, so a reader that took no account of the padding byte would
    // miss the fmt header behind it.
    const std::string file = Riff(Chunk("LIST", "abc") + Chunk("fmt ", Fmt(1)) + Chunk("fact", "1234") +
                                  Chunk("data", "\x80\x90\xA0\xB0\xC0"));
    WaveData wave;
    ASSERT_EQ(Read(file, wave), WaveReadResult::Ok);
    EXPECT_EQ(wave.format.channels, 1);
    EXPECT_EQ(wave.format.samplesPerSec, 22050u);
    EXPECT_EQ(wave.format.bitsPerSample, 8);
    EXPECT_EQ(wave.format.blockAlign, 1);
    ASSERT_EQ(wave.samples.size(), 5u);
    EXPECT_EQ(wave.samples[4], 0xC0);
    EXPECT_FALSE(wave.truncated);
}

TEST(WaveReader, RejectsEachMalformedFileWithItsReason)
{
    struct Case {
        const char* what;
        std::string bytes;
        WaveReadResult result;
    };
    const std::string data = Chunk("data", "\x80\x80\x80\x80");
    // The expected results also fix the order of the checks. Tag 0x11 in 20 bytes is refused for
    // its size, while 18 bytes pass that check and fail on the tag. Data in front of fmt counts as
    // missing.
    const Case cases[] = {
        {"empty", "", WaveReadResult::NotRiffWave},
        {"not RIFF", "MThd" + U32(6) + "......", WaveReadResult::NotRiffWave},
        {"RIFF of another form", Chunk("RIFF", "AVI " + Chunk("fmt ", Fmt(1))), WaveReadResult::NotRiffWave},
        {"only a RIFF header", std::string("RIFF") + U32(100), WaveReadResult::NotRiffWave},
        {"no fmt", Riff(data), WaveReadResult::NoFormatChunk},
        {"40-byte fmt (extensible)", Riff(Chunk("fmt ", Fmt(1, 40)) + data), WaveReadResult::FormatTooLarge},
        {"20-byte fmt (IMA ADPCM)", Riff(Chunk("fmt ", Fmt(0x11, 20)) + data), WaveReadResult::FormatTooLarge},
        {"18-byte fmt, A-law", Riff(Chunk("fmt ", Fmt(6, 18)) + data), WaveReadResult::NotPcm},
        {"16-byte fmt, float", Riff(Chunk("fmt ", Fmt(3)) + data), WaveReadResult::NotPcm},
        {"fmt cut by the file end", Riff(std::string("fmt ") + U32(16) + "\x01\x00", 0), WaveReadResult::FormatTooLarge},
        {"data before fmt", Riff(data + Chunk("fmt ", Fmt(1))), WaveReadResult::NoDataChunk},
        {"no data", Riff(Chunk("fmt ", Fmt(1))), WaveReadResult::NoDataChunk},
        {"chunk size past the end", Riff(Chunk("LIST", "ab", 0x7FFFFFF0) + Chunk("fmt ", Fmt(1)) + data),
         WaveReadResult::NoFormatChunk},
    };
    for (const Case& c : cases) {
        WaveData wave;
        EXPECT_EQ(Read(c.bytes, wave), c.result) << c.what;
    }
}

TEST(WaveReader, SearchesAreBoundedByTheRiffSize)
{
    // A 'data' chunk after the end the RIFF header gives is not part of the form.
    std::string form = Chunk("fmt ", Fmt(1));
    // The declared size is 4 for WAVE plus 24 for the fmt chunk, 28 in all, although the data
    // chunk follows in the bytes.
    std::string file = std::string("RIFF") + U32(static_cast<uint32_t>(4 + form.size())) + "WAVE" + form +
                       Chunk("data", "\x80\x80\x80\x80");
    WaveData wave;
    EXPECT_EQ(Read(file, wave), WaveReadResult::NoDataChunk);
}

TEST(WaveReader, ATruncatedDataChunkIsCutToTheBytesPresent)
{
    // The RIFF size is 4 + 24 + 8 + 3 = 39, so the padding byte that follows is not taken for a
    // fourth sample.
    std::string file = Riff(Chunk("fmt ", Fmt(1)) + std::string("data") + U32(1000) + "\x81\x82\x83");
    WaveData wave;
    ASSERT_EQ(Read(file, wave), WaveReadResult::Ok);
    EXPECT_EQ(wave.samples.size(), 3u);
    EXPECT_TRUE(wave.truncated);
    EXPECT_EQ(wave.samples[2], 0x83);
}

TEST(WaveReader, WrittenFilesReadBack)
{
    const PcmFormat format = MakePcmFormat(1, 16, 22050);
    // A tenth of a second at 22050 Hz is 2205 samples of two bytes, 4410 in all.
    const auto samples = SynthesiseTone(22050, 440, 0.1, 0.5);
    ASSERT_EQ(samples.size(), 2205u * 2);
    const auto file = MakeWaveFile(format, samples);
    WaveData wave;
    ASSERT_EQ(ReadWave(file, wave), WaveReadResult::Ok);
    EXPECT_EQ(wave.format.blockAlign, 2);
    EXPECT_EQ(wave.format.avgBytesPerSec, 44100u);
    // With both ends given, std::equal compares the lengths too, so a surplus byte would fail.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), wave.samples.begin(), wave.samples.end()));
    EXPECT_TRUE(IsPlayableFormat(wave.format, static_cast<uint32_t>(wave.samples.size())));
}

/*
 * Encodes a whole clip in memory into one Ogg Vorbis stream. Samples go through libvorbis in
 * chunks, come out as packets, are gathered into Ogg pages by libogg, and the pages are appended
 * to the result. The three header packets must come first, and the end of the stream must be
 * announced so that the encoder releases its last blocks.
 */
#include "platform/audio/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>

namespace platform::audio {

namespace {

void Append(std::vector<uint8_t>& out, const ogg_page& page)
{
    // The page points into libogg's own memory, so its bytes are copied before the next call on
    // the stream.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality)
{
    std::vector<uint8_t> out;
    if (channels < 1 || channels > 2 || rate <= 0)
        return out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The file holds a single logical stream, so a fixed serial number is enough.
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the headers out now, so that the audio begins on a fresh page as Vorbis in
    // Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);

    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t kChunk = 1024;
    // Runs one pass beyond the samples: 2500 frames go in as 1024, 1024 and 452, then a pass with
    // count 0 marks the end and drains the encoder before the loop stops.
    for (std::size_t at = 0;; at += kChunk) {
        const std::size_t count = at < frames ? std::min(kChunk, frames - at) : 0;
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0); // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // The encoder wants one array per channel, so the interleaved samples are split here.
            for (std::size_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[(at + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    Append(out, page);
            }
        }
        if (count == 0)
            break;
    }
    // Pageout gives only pages that are full enough; this writes whatever is left.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(out, page);

    // The order matters: the block depends on the dsp state and the dsp state on info, so info
    // goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace platform::audio

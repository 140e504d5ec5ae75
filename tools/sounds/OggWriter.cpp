/*
 * Encodes one mono buffer as two-channel Vorbis and stores it in an Ogg file. WriteOgg sets up the
 * container, the encoder and one reusable frame, then passes slices of the samples to
 * Encoding::Send, which writes whatever packets come out. The order is fixed: open the encoder,
 * copy its parameters to the stream, write the header, send the frames, flush, write the trailer.
 * A failure at any step returns early with a reason and leaves the cleanup to Encoding's
 * destructor; a file already begun is not removed.
 */
#include "tools/sounds/OggWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>

namespace tools {

namespace {
constexpr int CHANNELS = 2;

std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// Everything the encoder holds, freed together.
struct Encoding
{
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Owned by the format context and freed with it, so the destructor leaves it alone.
    AVStream* stream = nullptr;

    // Also runs on a half-built object after an early return, which works because FFmpeg's free
    // functions accept pointers that are still null. The file handle lives inside the format
    // context, so it is closed before that is freed.
    ~Encoding()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
    }

    // One frame may yield no packet or several, so the encoder is drained after each. A null input
    // starts the final flush, after which it takes no more frames.
    bool Send(const AVFrame* input, std::string& reason)
    {
        int result = avcodec_send_frame(codec, input);
        if (result < 0) {
            reason = "the encoder refused the samples: " + ErrorText(result);
            return false;
        }
        while ((result = avcodec_receive_packet(codec, packet)) >= 0) {
            // The muxer may choose its own time base when the header is written, so timestamps are
            // converted from the encoder's.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if ((result = av_write_frame(format, packet)) < 0) {
                reason = "cannot write: " + ErrorText(result);
                return false;
            }
        }
        // EAGAIN means the encoder wants more input and EOF that the flush is complete; both are
        // the normal end of the loop.
        if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
            reason = "the encoder failed: " + ErrorText(result);
            return false;
        }
        return true;
    }
};
} // namespace

bool WriteOgg(const std::vector<float>& samples, int sampleRate, float quality, const std::string& file,
              std::string& reason)
{
    Encoding encoding;
    const AVCodec* vorbis = avcodec_find_encoder_by_name("libvorbis");
    if (!vorbis) {
        reason = "FFmpeg has no libvorbis encoder";
        return false;
    }
    if (avformat_alloc_output_context2(&encoding.format, nullptr, "ogg", file.c_str()) < 0 || !encoding.format) {
        reason = "no Ogg writer";
        return false;
    }
    encoding.format->flags |= AVFMT_FLAG_BITEXACT;
    encoding.stream = avformat_new_stream(encoding.format, nullptr);
    encoding.codec = avcodec_alloc_context3(vorbis);
    encoding.frame = av_frame_alloc();
    encoding.packet = av_packet_alloc();
    if (!encoding.stream || !encoding.codec || !encoding.frame || !encoding.packet) {
        reason = "out of memory";
        return false;
    }
    AVCodecContext& codec = *encoding.codec;
    // Planar float keeps one buffer per channel, which is why the samples are copied once for
    // each.
    codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec.sample_rate = sampleRate;
    av_channel_layout_default(&codec.ch_layout, CHANNELS);
    // One tick is one sample, so a frame's timestamp is simply its offset in the samples.
    codec.time_base = AVRational{1, sampleRate};
    codec.flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    // With QSCALE set, FFmpeg reads the quality in lambda units, hence the factor.
    codec.global_quality = static_cast<int>(quality * FF_QP2LAMBDA);
    // Some containers want the codec's headers up front rather than in the packets. The encoder
    // has to know this before it is opened.
    if (encoding.format->oformat->flags & AVFMT_GLOBALHEADER)
        codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(&codec, vorbis, nullptr);
    if (result < 0) {
        reason = "the encoder cannot start: " + ErrorText(result);
        return false;
    }
    // Only an opened encoder has its final parameters and header data, so this copy cannot move
    // up.
    avcodec_parameters_from_context(encoding.stream->codecpar, &codec);
    encoding.stream->time_base = codec.time_base;
    if ((result = avio_open(&encoding.format->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) {
        reason = "cannot open: " + ErrorText(result);
        return false;
    }
    if ((result = avformat_write_header(encoding.format, nullptr)) < 0) {
        reason = "cannot write the header: " + ErrorText(result);
        return false;
    }
    AVFrame& frame = *encoding.frame;
    frame.format = AV_SAMPLE_FMT_FLTP;
    frame.sample_rate = sampleRate;
    av_channel_layout_copy(&frame.ch_layout, &codec.ch_layout);
    // A frame size of 0 means that the encoder takes any length; 1024 is then used.
    const size_t frameSize = codec.frame_size > 0 ? static_cast<size_t>(codec.frame_size) : 1024;
    frame.nb_samples = static_cast<int>(frameSize);
    if (av_frame_get_buffer(&frame, 0) < 0) {
        reason = "out of memory";
        return false;
    }
    for (size_t at = 0; at < samples.size(); at += frameSize) {
        // The last slice may be short: 2205 samples in frames of 1024 go out as 1024, 1024 and
        // 157.
        const size_t count = std::min(frameSize, samples.size() - at);
        // The encoder may still hold a reference to the buffer sent last, so the frame gets its
        // own copy before it is overwritten.
        if (av_frame_make_writable(&frame) < 0) {
            reason = "out of memory";
            return false;
        }
        frame.nb_samples = static_cast<int>(count);
        for (int channel = 0; channel < CHANNELS; ++channel)
            std::copy_n(samples.data() + at, count, reinterpret_cast<float*>(frame.data[channel]));
        frame.pts = static_cast<int64_t>(at);
        if (!encoding.Send(&frame, reason))
            return false;
    }
    // Packets still held in the encoder come out only on this flush; without it the end of the
    // sound would be lost.
    if (!encoding.Send(nullptr, reason))
        return false;
    if ((result = av_write_trailer(encoding.format)) < 0) {
        reason = "cannot complete the file: " + ErrorText(result);
        return false;
    }
    return true;
}

} // namespace tools

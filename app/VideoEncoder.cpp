/*
 * Turns RGBA pictures and interleaved float samples into an MP4 file with H.264 video and, when
 * asked for, AAC sound. Open builds the encoders, the streams, the output and the colour converter
 * in a State, and hands it to the object only once it is complete. Write and WriteAudio convert
 * their input and pass it to State::Encode, which moves packets from an encoder to the file. Both
 * tracks share one packet and one output context, so calls must not overlap. Finish drains the
 * encoders and writes the trailer, after which nothing more is accepted. Without TOBBLE_VIDEO the
 * same methods are stubs that refuse or report nothing.
 */
#include "app/VideoEncoder.h"

#if TOBBLE_VIDEO
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

namespace app {

namespace {
std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // The result needs no check: for an unknown code av_strerror still writes a generic message.
    av_strerror(code, text, sizeof(text));
    return text;
}
// Samples come interleaved left, right, as the mixer writes them.
constexpr size_t AUDIO_CHANNELS = 2;
} // namespace

// Owns the FFmpeg objects of one file. They start null and the destructor accepts nulls, so Open
// can give up at any step by just returning.
struct VideoEncoder::State
{
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    // Belongs to `format` and is freed with it, so the destructor leaves it alone; the same goes
    // for `audioStream`.
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    glm::ivec2 size{0};
    // Also the timestamp of the next picture, counted in frames.
    int64_t framesWritten = 0;
    bool headerWritten = false;
    bool finished = false;
    // The audio track, when there is one: samples wait here until they fill an encoder frame.
    AVCodecContext* audioCodec = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* audioFrame = nullptr;
    std::vector<float> pendingSamples;
    // Samples per channel sent so far, padding included: the timestamp of the next audio frame.
    int64_t samplesWritten = 0;

    ~State()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        av_frame_free(&audioFrame);
        avcodec_free_context(&codec);
        avcodec_free_context(&audioCodec);
        // The output is closed before the context is freed, because the handle is kept in the
        // context.
        if (format && !(format->oformat->flags & AVFMT_NOFILE))
            avio_closep(&format->pb);
        avformat_free_context(format);
    }

    bool Encode(const AVFrame* input, std::string& reason) { return Encode(codec, stream, input, reason); }

    // Sends `input` (null to flush) and writes every packet the encoder gives back.
    bool Encode(AVCodecContext* encoder, AVStream* target, const AVFrame* input, std::string& reason)
    {
        int result = avcodec_send_frame(encoder, input);
        if (result < 0) {
            reason = "the video encoder refused a frame: " + ErrorText(result);
            return false;
        }
        // One frame in may give no packet or several, as the encoder can hold pictures back. So
        // the loop drains it until it asks for more input (EAGAIN) or, after a flush, has nothing
        // left (EOF); those two codes are the normal ways out.
        while ((result = avcodec_receive_packet(encoder, packet)) >= 0) {
            // The muxer may choose another time base for the stream when the header is written, so
            // timestamps counted in the encoder's units must be converted or the file would play
            // at the wrong speed.
            av_packet_rescale_ts(packet, encoder->time_base, target->time_base);
            packet->stream_index = target->index;
            // Orders the packets of both tracks by time, and takes over the packet's data, which
            // leaves `packet` blank for the next round.
            result = av_interleaved_write_frame(format, packet);
            if (result < 0) {
                reason = "the video file cannot be written: " + ErrorText(result);
                return false;
            }
        }
        if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
            reason = "the video encoder failed: " + ErrorText(result);
            return false;
        }
        return true;
    }

    // Encodes whole frames of pending samples; with `flush`, the rest too, padded with silence.
    bool EncodeAudio(bool flush, std::string& reason)
    {
        // Pending samples are interleaved left, right; the encoder takes one plane a channel.
        const size_t frameSize = static_cast<size_t>(audioCodec->frame_size);
        const size_t frameValues = frameSize * AUDIO_CHANNELS;
        size_t used = 0;
        // With a frame size of 1024, a frame takes 2048 values: 5000 pending values give two
        // frames and leave 904 for the next call. A flush sends those too, as 452 samples a
        // channel and 572 of silence. It stops below one left and right pair, since a lone value
        // would give a count of 0 and the loop would never end.
        while (pendingSamples.size() - used >= frameValues || (flush && pendingSamples.size() - used >= AUDIO_CHANNELS)) {
            // The encoder may still hold a reference to the last frame's buffer; this gives the
            // frame a buffer of its own before it is overwritten.
            if (av_frame_make_writable(audioFrame) < 0) {
                reason = "out of memory writing the video's sound";
                return false;
            }
            const size_t count = std::min(frameValues, pendingSamples.size() - used) / AUDIO_CHANNELS;
            for (size_t channel = 0; channel < AUDIO_CHANNELS; ++channel) {
                auto* out = reinterpret_cast<float*>(audioFrame->data[channel]);
                // Picks every second value: for channel 1, index 3 reads the value at `used` + 7.
                for (size_t index = 0; index < count; ++index)
                    out[index] = pendingSamples[used + index * AUDIO_CHANNELS + channel];
                std::fill(out + count, out + frameSize, 0.0f);
            }
            audioFrame->pts = samplesWritten;
            if (!Encode(audioCodec, audioStream, audioFrame, reason))
                return false;
            samplesWritten += static_cast<int64_t>(frameSize);
            used += count * AUDIO_CHANNELS;
        }
        pendingSamples.erase(pendingSamples.begin(), pendingSamples.begin() + static_cast<std::ptrdiff_t>(used));
        // The null frame puts the encoder into draining, after which it takes no more input, so a
        // flush can happen only once per file.
        return !flush || Encode(audioCodec, audioStream, nullptr, reason);
    }

    // A stereo AAC track at `sampleRate`; false with the reason when the encoder cannot start.
    bool OpenAudio(int sampleRate, std::string& reason)
    {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!aac) {
            reason = "no AAC encoder is installed (FFmpeg's libavcodec)";
            return false;
        }
        audioStream = avformat_new_stream(format, nullptr);
        audioCodec = avcodec_alloc_context3(aac);
        if (!audioStream || !audioCodec) {
            reason = "out of memory opening the video";
            return false;
        }
        // Planar floats: one plane a channel, the layout EncodeAudio fills.
        audioCodec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audioCodec->sample_rate = sampleRate;
        av_channel_layout_default(&audioCodec->ch_layout, AUDIO_CHANNELS);
        audioCodec->bit_rate = 160000;
        // One tick a sample, so a timestamp is simply a sample count.
        audioCodec->time_base = AVRational{1, sampleRate};
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            audioCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        const int result = avcodec_open2(audioCodec, aac, nullptr);
        if (result < 0) {
            reason = "the AAC encoder cannot start: " + ErrorText(result);
            return false;
        }
        avcodec_parameters_from_context(audioStream->codecpar, audioCodec);
        audioStream->time_base = audioCodec->time_base;
        audioFrame = av_frame_alloc();
        if (!audioFrame) {
            reason = "out of memory opening the video";
            return false;
        }
        audioFrame->format = AV_SAMPLE_FMT_FLTP;
        audioFrame->sample_rate = sampleRate;
        // The encoder sets its frame size when it opens, so the frame can only be sized after
        // avcodec_open2.
        audioFrame->nb_samples = audioCodec->frame_size;
        av_channel_layout_copy(&audioFrame->ch_layout, &audioCodec->ch_layout);
        if (av_frame_get_buffer(audioFrame, 0) < 0) {
            reason = "out of memory opening the video";
            return false;
        }
        return true;
    }
};

// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
VideoEncoder::VideoEncoder() = default;

// Completes a file left open, but drops the reason for a failure; a caller that must know calls
// Finish itself.
VideoEncoder::~VideoEncoder()
{
    std::string ignored;
    if (IsOpen())
        Finish(ignored);
}

// True from a successful Open until the first Finish, whether or not that Finish succeeds.
bool VideoEncoder::IsOpen() const
{
    return _state && !_state->finished;
}

// Keeps its count after Finish, since the State stays until the next successful Open or
// destruction.
int64_t VideoEncoder::FramesWritten() const
{
    return _state ? _state->framesWritten : 0;
}

bool VideoEncoder::Open(const std::filesystem::path& file, glm::ivec2 size, int framesPerSecond, std::string& reason,
                        int audioSampleRate)
{
    if (size.x <= 0 || size.y <= 0 || size.x % 2 || size.y % 2) {
        reason = "a video needs an even width and height, not " + std::to_string(size.x) + "x" + std::to_string(size.y);
        return false;
    }
    // The encoder's statistics are not the game's business.
    av_log_set_level(AV_LOG_ERROR);
    // Held locally until the last step succeeds: a failure on the way frees it and leaves `_state`
    // as it was.
    auto state = std::make_unique<State>();
    state->size = size;
    const std::string name = file.string();
    if (avformat_alloc_output_context2(&state->format, nullptr, "mp4", name.c_str()) < 0 || !state->format) {
        reason = "the MP4 format is not available";
        return false;
    }
    const AVCodec* h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!h264) {
        reason = "no H.264 encoder is installed (FFmpeg's libavcodec with libx264)";
        return false;
    }
    state->stream = avformat_new_stream(state->format, nullptr);
    state->codec = avcodec_alloc_context3(h264);
    if (!state->stream || !state->codec) {
        reason = "out of memory opening the video";
        return false;
    }
    AVCodecContext& codec = *state->codec;
    codec.width = size.x;
    codec.height = size.y;
    codec.pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick a frame, so Write can use the frame's number as its timestamp: at 60 frames a
    // second, frame 90 is shown at 1.5 seconds.
    codec.time_base = AVRational{1, framesPerSecond};
    codec.framerate = AVRational{framesPerSecond, 1};
    // At most a second between keyframes, which keeps seeking quick.
    codec.gop_size = framesPerSecond;
    // MP4 stores the codec's setup once in the file's header, not in the stream; the flag must be
    // set before the encoder opens.
    if (state->format->oformat->flags & AVFMT_GLOBALHEADER)
        codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Good enough for advertising networks, and quick on a laptop.
    av_opt_set(codec.priv_data, "preset", "veryfast", 0);
    av_opt_set(codec.priv_data, "crf", "18", 0);
    int result = avcodec_open2(state->codec, h264, nullptr);
    if (result < 0) {
        reason = "the H.264 encoder cannot start: " + ErrorText(result);
        return false;
    }
    // Copied after avcodec_open2, which produces the setup data the file's header needs.
    avcodec_parameters_from_context(state->stream->codecpar, state->codec);
    state->stream->time_base = codec.time_base;
    state->stream->avg_frame_rate = codec.framerate;
    if (audioSampleRate > 0 && !state->OpenAudio(audioSampleRate, reason))
        return false;

    result = avio_open(&state->format->pb, name.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) {
        reason = "cannot write " + name + ": " + ErrorText(result);
        return false;
    }
    // Both streams must exist with their parameters by now, as none can be added once the header
    // is written.
    result = avformat_write_header(state->format, nullptr);
    if (result < 0) {
        reason = "cannot start " + name + ": " + ErrorText(result);
        return false;
    }
    state->headerWritten = true;

    state->frame = av_frame_alloc();
    state->packet = av_packet_alloc();
    // Input and output have the same size: only the colour format changes.
    state->scaler = sws_getContext(size.x, size.y, AV_PIX_FMT_RGBA, size.x, size.y, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                   nullptr, nullptr, nullptr);
    if (!state->frame || !state->packet || !state->scaler) {
        reason = "out of memory opening the video";
        return false;
    }
    // av_frame_get_buffer works out the planes from these three values, so they are set first.
    state->frame->format = AV_PIX_FMT_YUV420P;
    state->frame->width = size.x;
    state->frame->height = size.y;
    if (av_frame_get_buffer(state->frame, 0) < 0) {
        reason = "out of memory opening the video";
        return false;
    }
    _state = std::move(state);
    return true;
}

bool VideoEncoder::Write(const engine::ImageRgba& image, std::string& reason)
{
    if (!IsOpen()) {
        reason = "the video is not open";
        return false;
    }
    State& state = *_state;
    // The scaler was made for this size and reads that many rows, so another size cannot be let
    // through.
    if (image.width != state.size.x || image.height != state.size.y) {
        reason = "a frame of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " does not fit a video of " + std::to_string(state.size.x) + "x" + std::to_string(state.size.y);
        return false;
    }
    if (av_frame_make_writable(state.frame) < 0) {
        reason = "out of memory writing the video";
        return false;
    }
    const uint8_t* source[1] = {image.pixels.data()};
    // Four bytes a pixel with no padding between rows: 4320 bytes for a picture 1080 wide.
    const int stride[1] = {image.width * 4};
    sws_scale(state.scaler, source, stride, 0, image.height, state.frame->data, state.frame->linesize);
    state.frame->pts = state.framesWritten;
    if (!state.Encode(state.frame, reason))
        return false;
    // Counted once the encoder has taken the picture; its packet may still be waiting inside the
    // encoder.
    ++state.framesWritten;
    return true;
}

bool VideoEncoder::WriteAudio(std::span<const float> samples, std::string& reason)
{
    if (!IsOpen()) {
        reason = "the video is not open";
        return false;
    }
    State& state = *_state;
    if (!state.audioCodec)
        return true;
    state.pendingSamples.insert(state.pendingSamples.end(), samples.begin(), samples.end());
    // Samples short of a whole frame stay pending until a later call or Finish.
    return state.EncodeAudio(false, reason);
}

bool VideoEncoder::Finish(std::string& reason)
{
    if (!IsOpen()) {
        reason = "the video is not open";
        return false;
    }
    State& state = *_state;
    // Set before the work, so a Finish that fails is not tried again by the destructor.
    state.finished = true;
    bool flushed = state.Encode(nullptr, reason);
    if (flushed && state.audioCodec)
        flushed = state.EncodeAudio(true, reason);
    // Written even when flushing failed; the reason from the flush is then the one kept.
    const int result = av_write_trailer(state.format);
    if (flushed && result < 0)
        reason = "cannot complete the video: " + ErrorText(result);
    return flushed && result >= 0;
}

} // namespace app

#else

namespace app {

// Empty, but it must be defined for unique_ptr to be destroyed.
struct VideoEncoder::State
{
};

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

// Fails for any input, so a --video run stops at the start with this reason and an F9 recording
// only logs it.
bool VideoEncoder::Open(const std::filesystem::path&, glm::ivec2, int, std::string& reason, int)
{
    reason = "this build has no video output (it was built without FFmpeg)";
    return false;
}

bool VideoEncoder::Write(const engine::ImageRgba&, std::string& reason)
{
    reason = "the video is not open";
    return false;
}

bool VideoEncoder::WriteAudio(std::span<const float>, std::string& reason)
{
    reason = "the video is not open";
    return false;
}

bool VideoEncoder::Finish(std::string& reason)
{
    reason = "the video is not open";
    return false;
}

// Callers that ask first, as the window loop does, never reach Write or Finish in this build.
bool VideoEncoder::IsOpen() const
{
    return false;
}

int64_t VideoEncoder::FramesWritten() const
{
    return 0;
}

} // namespace app

#endif

#include "app/VideoEncoder.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// What a player of the file would see: codec, size, rate, the number of frames, and the spread of brightness in
// the frame shown at `probeFrame`.
struct VideoFacts
{
    std::string codec;
    int width = 0;
    int height = 0;
    double framesPerSecond = 0.0;
    int frames = 0;
    int lumaSpread = -1;
    std::string audioCodec;
    int audioRate = 0;
    int audioChannels = 0;
    // The loudest decoded sample of the audio track (0..1).
    float audioPeak = 0.0f;
};

// Decodes every packet of one stream from the start, handing each decoded frame to `onFrame`; returns the number
// of packets of the stream.
template <class F> int DecodeStream(AVFormatContext* format, int index, const AVCodec* decoder, F&& onFrame)
{
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, format->streams[index]->codecpar);
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int packets = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(codec, frame) == 0)
            onFrame(*frame);
    };
    av_seek_frame(format, -1, 0, AVSEEK_FLAG_BACKWARD);
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) {
            ++packets;
            avcodec_send_packet(codec, packet);
            drain();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(codec, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    return packets;
}

// The audio track's codec and its loudest sample.
void ReadAudio(AVFormatContext* format, VideoFacts& facts)
{
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
        return;
    const AVCodec* decoder = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    facts.audioCodec = decoder ? decoder->name : "";
    facts.audioRate = format->streams[index]->codecpar->sample_rate;
    facts.audioChannels = format->streams[index]->codecpar->ch_layout.nb_channels;
    DecodeStream(format, index, decoder, [&](const AVFrame& frame) {
        if (frame.format != AV_SAMPLE_FMT_FLTP)
            return;
        const auto* samples = reinterpret_cast<const float*>(frame.data[0]);
        for (int i = 0; i < frame.nb_samples; ++i)
            facts.audioPeak = std::max(facts.audioPeak, std::abs(samples[i]));
    });
}

VideoFacts ReadVideo(const fs::path& file, int probeFrame)
{
    VideoFacts facts;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0)
        return facts;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index >= 0) {
        const AVStream* stream = format->streams[index];
        const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        facts.codec = decoder ? decoder->name : "";
        facts.width = stream->codecpar->width;
        facts.height = stream->codecpar->height;
        facts.framesPerSecond = av_q2d(stream->avg_frame_rate);
        int decoded = 0;
        facts.frames = DecodeStream(format, index, decoder, [&](const AVFrame& frame) {
            if (decoded++ != probeFrame)
                return;
            int low = 255;
            int high = 0;
            for (int y = 0; y < frame.height; y += 8)
                for (int x = 0; x < frame.width; x += 8) {
                    const int luma = frame.data[0][y * frame.linesize[0] + x];
                    low = std::min(low, luma);
                    high = std::max(high, luma);
                }
            facts.lumaSpread = high - low;
        });
    }
    ReadAudio(format, facts);
    avformat_close_input(&format);
    return facts;
}

TEST(VideoEncoderTest, WritesEveryFrameAtTheRateAndRefusesOddSizes)
{
    const fs::path folder = testing_support::FreshTestFolder("video-encoder");
    app::VideoEncoder encoder;
    std::string reason;
    EXPECT_FALSE(encoder.Open(folder / "odd.mp4", {33, 64}, 60, reason));
    EXPECT_NE(reason.find("even"), std::string::npos) << reason;

    ASSERT_TRUE(encoder.Open(folder / "bars.mp4", {64, 32}, 60, reason)) << reason;
    engine::ImageRgba image{64, 32, std::vector<uint8_t>(64 * 32 * 4, 255)};
    for (int i = 0; i < 10; ++i) {
        std::fill(image.pixels.begin(), image.pixels.begin() + 32 * 32 * 4, static_cast<uint8_t>(i * 20));
        ASSERT_TRUE(encoder.Write(image, reason)) << reason;
    }
    EXPECT_FALSE(encoder.Write(engine::ImageRgba{32, 32, std::vector<uint8_t>(32 * 32 * 4)}, reason));
    ASSERT_TRUE(encoder.Finish(reason)) << reason;

    const VideoFacts facts = ReadVideo(folder / "bars.mp4", 5);
    EXPECT_EQ(facts.codec, "h264");
    EXPECT_EQ(facts.width, 64);
    EXPECT_EQ(facts.height, 32);
    EXPECT_DOUBLE_EQ(facts.framesPerSecond, 60.0);
    EXPECT_EQ(facts.frames, 10);
    EXPECT_GT(facts.lumaSpread, 100) << "half dark, half white";
    EXPECT_EQ(facts.audioCodec, "") << "no sound asked for, no audio track";
    fs::remove_all(folder);
}

TEST(VideoEncoderTest, AScriptedRunOfTheFirstLevelBecomesAPortraitVideo)
{
    const fs::path folder = testing_support::FreshTestFolder("video-run");
    // Accept the first-start notice, tap to play, steer a little.
    std::ofstream(folder / "input.txt") << "5 down 540 580\n7 up 540 580\n20 down 540 1100\n22 up 540 1100\n"
                                           "40 down 540 900\n50 move 700 900\n60 up 700 900\n";
    const testing_support::ProgramRun run = testing_support::RunProgram(
        {"--video", (folder / "run.mp4").string(), "--max-frames", "120", "--input", (folder / "input.txt").string(),
         "--data-dir", (folder / "data").string(), "--assets", TOBBLE_TEST_ASSETS, "--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;

    const VideoFacts facts = ReadVideo(folder / "run.mp4", 60);
    EXPECT_EQ(facts.codec, "h264");
    EXPECT_EQ(facts.width, 1080);
    EXPECT_EQ(facts.height, 1920);
    EXPECT_DOUBLE_EQ(facts.framesPerSecond, 60.0);
    EXPECT_EQ(facts.frames, 120);
    EXPECT_GT(facts.lumaSpread, 40) << "the frame at 1 s shows the level, not a blank";
    // The run's footsteps loop plays from the first tap: the video carries it.
    EXPECT_EQ(facts.audioCodec, "aac");
    EXPECT_EQ(facts.audioRate, 48000);
    EXPECT_EQ(facts.audioChannels, 2);
    EXPECT_GT(facts.audioPeak, 0.01f) << "the audio track carries the sounds that played";
    fs::remove_all(folder);
}

} // namespace

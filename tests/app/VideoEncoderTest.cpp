/*
 * Makes videos with the encoder directly and with the whole program, then decodes them with FFmpeg
 * and checks what a viewer would see and hear. ReadVideo opens the file, gathers the picture
 * facts, and passes the same open file on to ReadAudio. Both read through DecodeStream, which goes
 * back to the start each time, because the pass before it has read to the end. Each test works in
 * its own folder and removes it as its last step.
 */
#include "app/VideoEncoder.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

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
    // Stays -1 when the file cannot be opened or has no frame numbered `probeFrame`, so the tests'
    // lower limits on the spread then fail.
    int lumaSpread = -1;
    // Mean brightness (0..255) of the frame at `probeFrame` and of the last frame.
    double probeLuma = -1.0;
    double lastLuma = -1.0;
    // The share of near-black pixels in the first frame.
    double firstDarkShare = -1.0;
    std::string audioCodec;
    int audioRate = 0;
    int audioChannels = 0;
    // The loudest decoded sample of the audio track (0..1), and of its part from `tailFrom` seconds on.
    float audioPeak = 0.0f;
    float audioTailPeak = 0.0f;
};

// Samples every fourth pixel of every fourth row, a sixteenth of the picture. Plane 0 holds the
// brightness in planar YUV. Rows are stepped by linesize, not width, as FFmpeg may pad them.
double MeanLuma(const AVFrame& frame)
{
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4) {
            sum += frame.data[0][y * frame.linesize[0] + x];
            ++count;
        }
    return count ? sum / count : 0.0;
}

// The limit of 24 lies above 16, the value of black in limited-range video, so such a black still
// counts as dark.
double DarkShare(const AVFrame& frame)
{
    int dark = 0;
    int count = 0;
    for (int y = 0; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4) {
            dark += frame.data[0][y * frame.linesize[0] + x] < 24 ? 1 : 0;
            ++count;
        }
    return count ? static_cast<double>(dark) / count : 0.0;
}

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
    // One packet may yield no frame or several, so this takes frames until the decoder has no more
    // to give.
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
        // Done for packets of other streams too: each one that av_read_frame hands out must be
        // released before the packet is used again.
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended. It may still hold back frames, and
    // without this the last ones would never reach `onFrame`.
    avcodec_send_packet(codec, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    return packets;
}

// The audio track's codec and its loudest sample.
void ReadAudio(AVFormatContext* format, VideoFacts& facts, double tailFrom)
{
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // With no audio track the codec name stays blank and both peaks stay 0.
    if (index < 0)
        return;
    const AVCodec* decoder = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    facts.audioCodec = decoder ? decoder->name : "";
    facts.audioRate = format->streams[index]->codecpar->sample_rate;
    facts.audioChannels = format->streams[index]->codecpar->ch_layout.nb_channels;
    DecodeStream(format, index, decoder, [&](const AVFrame& frame) {
        // Only planar float samples are measured. Any other format leaves the peaks at 0, so a
        // test that expects sound fails.
        if (frame.format != AV_SAMPLE_FMT_FLTP)
            return;
        // In a planar format data[0] is the first channel alone, so the peaks say nothing about
        // the second.
        const auto* samples = reinterpret_cast<const float*>(frame.data[0]);
        // Takes timestamps to count samples: at 48000 a second, a pts of 96000 is 2 s.
        const double start = static_cast<double>(frame.pts) / frame.sample_rate;
        for (int i = 0; i < frame.nb_samples; ++i) {
            facts.audioPeak = std::max(facts.audioPeak, std::abs(samples[i]));
            if (start + static_cast<double>(i) / frame.sample_rate >= tailFrom)
                facts.audioTailPeak = std::max(facts.audioTailPeak, std::abs(samples[i]));
        }
    });
}

// The default `tailFrom` lies far past the end of these videos, so the tail peak stays 0 unless a
// caller asks for it.
VideoFacts ReadVideo(const fs::path& file, int probeFrame, double tailFrom = 1e9)
{
    VideoFacts facts;
    AVFormatContext* format = nullptr;
    // On failure FFmpeg frees the context itself, so there is nothing to close before returning
    // the blank facts.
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
        // The frame count is the number of packets, which for H.264 in MP4 is one per frame.
        // `decoded` separately numbers the frames as they come out, from 0.
        facts.frames = DecodeStream(format, index, decoder, [&](const AVFrame& frame) {
            // Overwritten by each frame, so the last one's value remains. It must come before the
            // early return below, which skips all frames but the probed one.
            facts.lastLuma = MeanLuma(frame);
            if (decoded == 0)
                facts.firstDarkShare = DarkShare(frame);
            if (decoded++ != probeFrame)
                return;
            facts.probeLuma = facts.lastLuma;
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
    // Needs the file still open, so it comes before the close.
    ReadAudio(format, facts, tailFrom);
    avformat_close_input(&format);
    return facts;
}

TEST(VideoEncoderTest, WritesEveryFrameAtTheRateAndRefusesOddSizes)
{
    const fs::path folder = testing_support::FreshTestFolder("video-encoder");
    app::VideoEncoder encoder;
    std::string reason;
    // A width of 33 is refused with a reason, and the same encoder must then still open a file of
    // even size.
    EXPECT_FALSE(encoder.Open(folder / "odd.mp4", {33, 64}, 60, reason));
    EXPECT_NE(reason.find("even"), std::string::npos) << reason;

    ASSERT_TRUE(encoder.Open(folder / "bars.mp4", {64, 32}, 60, reason)) << reason;
    engine::ImageRgba image{64, 32, std::vector<uint8_t>(64 * 32 * 4, 255)};
    for (int i = 0; i < 10; ++i) {
        // A row is 64 * 4 = 256 bytes, so these 4096 bytes are the top 16 rows of 32. They
        // brighten by 20 a frame while the lower half stays white: in frame 5 it is 100 against
        // 255.
        std::fill(image.pixels.begin(), image.pixels.begin() + 32 * 32 * 4, static_cast<uint8_t>(i * 20));
        ASSERT_TRUE(encoder.Write(image, reason)) << reason;
    }
    // A picture of the wrong size is refused without harm to the recording: Finish still succeeds
    // and the file holds ten frames, not eleven.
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
    // The data folder is new, so the program starts as on a first launch and shows the notice the
    // script taps away. The fixed seed keeps the run repeatable.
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
    EXPECT_LT(facts.firstDarkShare, 0.05) << "the first frame shows the level behind the notice, not a black screen";
    // The run's footsteps loop plays from the first tap: the video carries it.
    EXPECT_EQ(facts.audioCodec, "aac");
    EXPECT_EQ(facts.audioRate, 48000);
    EXPECT_EQ(facts.audioChannels, 2);
    EXPECT_GT(facts.audioPeak, 0.01f) << "the audio track carries the sounds that played";
    fs::remove_all(folder);
}

// A shots file of one good shot in two formats and one bad shot: the good one renders, the bad one is named, and
// the run fails at the end. Small pictures and a few seconds keep it quick; full batches are a script.
TEST(VideoEncoderTest, ACreativesFileRendersEachFormatEndingOnTheCardAndNamesTheBadShot)
{
    const fs::path folder = testing_support::FreshTestFolder("creatives-run");
    std::ofstream(folder / "shots.json") << R"({"output": "out", "scale": 0.3, "shots": [
        {"name": "run", "level": 1, "seed": 11, "bot": true, "frames": 180, "end_card": 1.25, "skin": "Ember",
         "time": [{"frame": 90, "scale": 0.5}], "formats": ["9:16", "16:9"]},
        {"name": "broken", "bot": true, "frames": 60, "formats": ["3:4"]}]})";
    const testing_support::ProgramRun run = testing_support::RunProgram(
        {"--creatives", (folder / "shots.json").string(), "--jobs", "2", "--assets", TOBBLE_TEST_ASSETS});
    EXPECT_EQ(run.status, 1) << "a bad shot fails the run once the others are made";
    EXPECT_NE(run.output.find(R"(shots[1].formats[0]: unknown format "3:4" (choices: 9:16, 1:1, 16:9, 4:5))"),
              std::string::npos)
        << run.output;
    // One shot in two formats of 180 frames each makes 360. The bad shot counts in neither total.
    EXPECT_NE(run.output.find("2/2 videos  360/360 frames"), std::string::npos) << run.output;
    struct Expected
    {
        const char* file;
        int width;
        int height;
    };
    // A scale of 0.3 turns 1080 by 1920 into 324 by 576, and the wide format swaps the two. The
    // colon of the format becomes an x in the file name.
    for (const Expected& video : {Expected{"run-9x16.mp4", 324, 576}, Expected{"run-16x9.mp4", 576, 324}}) {
        SCOPED_TRACE(video.file);
        // The card comes at frame 106 and the sound has faded a second later.
        const VideoFacts facts = ReadVideo(folder / "out" / video.file, 60, 170.0 / 60.0);
        EXPECT_EQ(facts.codec, "h264");
        EXPECT_EQ(facts.width, video.width);
        EXPECT_EQ(facts.height, video.height);
        EXPECT_DOUBLE_EQ(facts.framesPerSecond, 60.0);
        EXPECT_EQ(facts.frames, 180);
        EXPECT_EQ(facts.audioCodec, "aac");
        EXPECT_EQ(facts.audioRate, 48000);
        EXPECT_EQ(facts.audioChannels, 2);
        EXPECT_GT(facts.audioPeak, 0.01f) << "the run is heard";
        // The tail starts at frame 170, four frames after the fade should end at 106 + 60 = 166,
        // and covers the last ten frames.
        EXPECT_LT(facts.audioTailPeak, 0.01f) << "and fades out under the end card";
        // The probed frame 60 comes well before the card, so it gives the undimmed brightness to
        // compare with.
        EXPECT_LT(facts.lastLuma, facts.probeLuma * 0.75) << "the last frame is the dimmed end card";
    }
    fs::remove_all(folder);
}

} // namespace

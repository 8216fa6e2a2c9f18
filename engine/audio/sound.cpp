// sound.cpp - decoding sound files from memory with FFmpeg.
//
// The bytes are served to libavformat through a custom AVIOContext (read and seek
// over a span), the first audio stream is decoded to its last packet, and
// libswresample converts every frame to interleaved stereo s16 at kAudioRate. The
// resampler is set up from the decoded frames themselves, so stream headers that
// disagree with the data do no harm, and a stream whose rate or channels change
// midway (concatenated files) is converted part by part.
#include "audio/sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace kite {
namespace {

constexpr int kIoBufferSize = 4096;

struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

int readMemory(void* opaque, uint8_t* buf, int size) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const size_t left = r->bytes.size() - r->pos;
    if (left == 0) return AVERROR_EOF;
    const size_t n = std::min(left, static_cast<size_t>(size));
    std::memcpy(buf, r->bytes.data() + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

int64_t seekMemory(void* opaque, int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<int64_t>(r->bytes.size());
    int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return size;
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = static_cast<int64_t>(r->pos) + offset; break;
        case SEEK_END: target = size + offset; break;
        default: return AVERROR(EINVAL);
    }
    if (target < 0 || target > size) return AVERROR(EINVAL);
    r->pos = static_cast<size_t>(target);
    return target;
}

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Owns every FFmpeg object of one decode; the destructor frees whatever was made.
struct Decoder {
    MemoryReader reader;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    // The input layout the resampler was made for.
    int inRate = 0;
    int inFormat = -1;
    AVChannelLayout inLayout{};
    size_t limit = kMaxSoundFrames;  // frames kept: the stream's own duration, when known
    size_t declared = 0;  // frames the file's header promises (not a bitrate estimate)
    int damaged = 0;      // packets or frames the decoder could not use
    std::vector<int16_t> out;

    ~Decoder() {
        av_channel_layout_uninit(&inLayout);
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&swr);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    std::string open(std::span<const uint8_t> bytes);
    std::string run();
    std::string setUpResampler(const AVFrame* f);
    std::string convert(const AVFrame* f);
    std::string drain();
    bool full() const { return out.size() >= limit * kAudioChannels; }
};

std::string Decoder::open(std::span<const uint8_t> bytes) {
    reader.bytes = bytes;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) return "out of memory";
    io = avio_alloc_context(buffer, kIoBufferSize, 0, &reader, readMemory, nullptr, seekMemory);
    if (!io) {
        av_free(buffer);
        return "out of memory";
    }
    format = avformat_alloc_context();
    if (!format) return "out of memory";
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (int e = avformat_open_input(&format, nullptr, nullptr, nullptr); e < 0) {
        return "not a sound file (" + avError(e) + ")";  // format is freed on failure
    }
    if (int e = avformat_find_stream_info(format, nullptr); e < 0) {
        return "unreadable stream (" + avError(e) + ")";
    }
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return "no audio stream";
    // The container's duration excludes the encoder's padding after the last sample.
    // A length guessed from the bitrate (an MP3 without a frame-count header) is no
    // limit: a variable-rate file holds more or less than the guess, so it is decoded
    // to its end.
    const bool guessed = format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    if (const AVStream* st = format->streams[stream];
        !guessed && st->duration > 0 && st->duration != AV_NOPTS_VALUE) {
        const int64_t frames = av_rescale_q(st->duration, st->time_base, AVRational{1, kAudioRate});
        if (frames > 0) limit = std::min(limit, static_cast<size_t>(frames));
        // A length read from the file's own header (not guessed from the bitrate)
        // tells a file that was cut short.
        if (frames > 0 && format->duration_estimation_method == AVFMT_DURATION_FROM_STREAM)
            declared = std::min(limit, static_cast<size_t>(frames));
    }
    codec = avcodec_alloc_context3(decoder);
    if (!codec) return "out of memory";
    if (int e = avcodec_parameters_to_context(codec, format->streams[stream]->codecpar); e < 0) {
        return "bad codec parameters (" + avError(e) + ")";
    }
    if (int e = avcodec_open2(codec, decoder, nullptr); e < 0) {
        return "cannot open decoder (" + avError(e) + ")";
    }
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (!packet || !frame) return "out of memory";
    return {};
}

std::string Decoder::setUpResampler(const AVFrame* f) {
    if (f->sample_rate <= 0 || f->ch_layout.nb_channels <= 0) return "frame without a format";
    if (swr) {
        if (f->sample_rate == inRate && f->format == inFormat &&
            av_channel_layout_compare(&f->ch_layout, &inLayout) == 0)
            return {};
        // The format changes midway: the part so far ends with the old resampler's
        // tail, and the next part gets a resampler of its own.
        if (std::string error = convert(nullptr); !error.empty()) return error;
        swr_free(&swr);
        av_channel_layout_uninit(&inLayout);
    }
    if (av_channel_layout_copy(&inLayout, &f->ch_layout) < 0) return "out of memory";
    inRate = f->sample_rate;
    inFormat = f->format;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int e = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kAudioRate, &inLayout,
                                static_cast<AVSampleFormat>(inFormat), inRate, 0, nullptr);
    if (e < 0 || (e = swr_init(swr)) < 0) return "cannot convert the samples (" + avError(e) + ")";
    return {};
}

// Appends the resampled frame `f` (or the resampler's tail when `f` is null).
std::string Decoder::convert(const AVFrame* f) {
    const int inSamples = f ? f->nb_samples : 0;
    const int room = swr_get_out_samples(swr, inSamples);
    if (room < 0) return "cannot convert the samples (" + avError(room) + ")";
    if (room == 0) return {};
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(room) * kAudioChannels);
    auto* dst = reinterpret_cast<uint8_t*>(out.data() + start);
    const int n = swr_convert(swr, &dst, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                              inSamples);
    if (n < 0) {
        out.resize(start);
        return "cannot convert the samples (" + avError(n) + ")";
    }
    out.resize(start + static_cast<size_t>(n) * kAudioChannels);
    return {};
}

// Takes every frame the decoder has ready.
std::string Decoder::drain() {
    for (;;) {
        const int e = avcodec_receive_frame(codec, frame);
        if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return {};
        if (e < 0) {  // a damaged frame: go on with the next packet
            ++damaged;
            return {};
        }
        std::string error = setUpResampler(frame);
        if (error.empty()) error = convert(frame);
        av_frame_unref(frame);
        if (!error.empty()) return error;
        if (full()) return {};
    }
}

std::string Decoder::run() {
    while (!full()) {
        const int e = av_read_frame(format, packet);
        if (e < 0) {  // end of file, or the rest is unreadable
            if (e != AVERROR_EOF) ++damaged;
            break;
        }
        std::string error;
        // A packet the decoder rejects (corrupt data) is skipped; decoding goes on.
        if (packet->stream_index == stream) {
            if (avcodec_send_packet(codec, packet) >= 0) error = drain();
            else ++damaged;
        }
        av_packet_unref(packet);
        if (!error.empty()) return error;
    }
    avcodec_send_packet(codec, nullptr);
    if (std::string error = drain(); !error.empty()) return error;
    if (swr) {
        if (std::string error = convert(nullptr); !error.empty()) return error;
    }
    if (full()) out.resize(limit * kAudioChannels);
    if (out.empty()) return "no audio in the file";
    return {};
}

// What was lost of a decoded file, or "" for a whole one.
std::string damageOf(const Decoder& d) {
    // A header's length may count the encoder's delay and padding (a few frames at
    // low rates): a tenth of a second of slack.
    constexpr size_t kSlack = kAudioRate / 10;
    const size_t frames = d.out.size() / kAudioChannels;
    char text[160];
    if (d.declared > frames + kSlack) {
        std::snprintf(text, sizeof text, "the file ends early: %.3f s of %.3f s decoded",
                      static_cast<double>(frames) / kAudioRate, static_cast<double>(d.declared) / kAudioRate);
        return text;
    }
    if (d.damaged > 0) {
        std::snprintf(text, sizeof text, "%d damaged part(s) skipped, %.3f s decoded", d.damaged,
                      static_cast<double>(frames) / kAudioRate);
        return text;
    }
    return {};
}

SoundRef emptySound() {
    static const SoundRef empty = std::make_shared<const Sound>();
    return empty;
}

}  // namespace

DecodeResult decodeSound(std::span<const uint8_t> bytes) {
    // Failures are reported by the caller, once per file; FFmpeg's own chatter about
    // damaged frames would only repeat them line by line.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    if (bytes.empty()) return {emptySound(), "empty file"};
    Decoder d;
    std::string error = d.open(bytes);
    if (error.empty()) error = d.run();
    if (!error.empty()) return {emptySound(), error};
    std::string damage = damageOf(d);
    auto sound = std::make_shared<Sound>();
    sound->samples = std::move(d.out);
    sound->samples.shrink_to_fit();
    return {std::move(sound), {}, std::move(damage)};
}

DecodeResult decodeSoundFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {emptySound(), "cannot open the file"};
    const std::streamoff size = in.tellg();
    if (size < 0) return {emptySound(), "cannot read the file"};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {emptySound(), "cannot read the file"};
    return decodeSound(bytes);
}

std::vector<std::string> soundFilesUnder(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if ((ext == ".mp3" || ext == ".m4a") && it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace kite

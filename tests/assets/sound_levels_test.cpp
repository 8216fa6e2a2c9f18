// sound_levels_test.cpp - the mix of the generated sounds, measured on the files.
//
// Every sound of the manifest is read as the file holds it (its own channels and
// rate, decoded with FFmpeg's libraries and not remixed: the engine's decoder gives
// a mono file to both stereo channels at -3 dB each, which would hide 3 dB of its
// peaks) and measured as loudness meters read it (ITU-R BS.1770: K-weighting, 400 ms
// blocks every 100 ms, the -70 LUFS and -10 LU gates, a sound shorter than one block
// counted as one block padded with silence; the true peak 4x oversampled). The mix
// the files are held to: speech at -16 LUFS; effects 6 to 10 dB below it, so that no
// effect covers a word; the baby's own voice between the two; the tune under speech
// at the game's music volume; no true peak above -1 dBFS. Speech that a scene stops
// after a fixed time ends before it, and speech carries nothing above 11.5 kHz: the
// synthesizer speaks at 22.05 kHz, so anything up there is an image left by
// resampling. The meter itself is checked first, on signals whose readings are known.
// Depends on: FFmpeg (libavformat, libavcodec), asset_files.h; the generated asset folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "asset_files.h"

namespace {

using asset_files::asset;
using asset_files::Problems;
using Samples = std::vector<double>;

constexpr double kRate = 44100;  // the rate of every generated sound
constexpr double kPi = 3.14159265358979323846;

// ---- the meter

struct Biquad {
    std::array<double, 3> b, a;  // a[0] is 1

    Samples apply(const Samples& x) const {
        Samples y(x.size());
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            y[i] = b[0] * x[i] + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
            x2 = x1, x1 = x[i], y2 = y1, y1 = y[i];
        }
        return y;
    }
};

// A biquad made for the rate `from` carried to the rate `to` through its analog
// prototype: the bilinear transform undone at one rate and redone at the other.
Biquad carried(const Biquad& f, double from, double to) {
    const double r = to / from;
    const auto carry = [r](const std::array<double, 3>& c) {
        const double p0 = c[0] + c[1] + c[2], p1 = 2 * (c[0] - c[2]) * r,
                     p2 = (c[0] - c[1] + c[2]) * r * r;
        return std::array<double, 3>{p0 + p1 + p2, 2 * (p0 - p2), p0 - p1 + p2};
    };
    Biquad g{carry(f.b), carry(f.a)};
    const double a0 = g.a[0];
    for (int i = 0; i < 3; ++i) g.b[i] /= a0, g.a[i] /= a0;
    return g;
}

// The loudness weighting, given at 48 kHz: a high shelf near 1.7 kHz and a 38 Hz high-pass.
Samples kWeighted(const Samples& x) {
    static const Biquad shelf = carried({{1.53512485958697, -2.69169618940638, 1.19839281085285},
                                         {1.0, -1.69065929318241, 0.73248077421585}},
                                        48000, kRate);
    static const Biquad highPass =
        carried({{1.0, -2.0, 1.0}, {1.0, -1.99004745483398, 0.99007225036621}}, 48000, kRate);
    return highPass.apply(shelf.apply(x));
}

double blockLoudness(double meanSquare) { return -0.691 + 10 * std::log10(meanSquare); }

// Integrated loudness of a sound's channels, in LUFS (the channels' powers add up).
double integratedLoudness(const std::vector<Samples>& channels) {
    const auto block = static_cast<size_t>(0.4 * kRate), hop = static_cast<size_t>(0.1 * kRate);
    std::vector<double> power;
    for (Samples x : channels) {
        if (x.size() < block) x.resize(block, 0.0);
        const Samples z = kWeighted(x);
        for (size_t start = 0, b = 0; start + block <= z.size(); start += hop, ++b) {
            double sum = 0;
            for (size_t i = start; i < start + block; ++i) sum += z[i] * z[i];
            if (b == power.size()) power.push_back(0);
            power[b] += sum / static_cast<double>(block);
        }
    }
    const auto meanAbove = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double p : power)
            if (p > 0 && blockLoudness(p) > gate) sum += p, ++n;
        return n ? sum / n : 0.0;
    };
    const double ungated = meanAbove(-70);
    return ungated > 0 ? blockLoudness(meanAbove(blockLoudness(ungated) - 10)) : -70;
}

// The largest magnitude between the samples as well as on them, in dBFS: 4x
// oversampled by a Hann-windowed sinc interpolator of 32 taps a phase.
double truePeakDb(const Samples& x) {
    constexpr int kPhases = 4, kHalf = 16;
    static const auto taps = [] {
        std::array<std::array<double, 2 * kHalf>, kPhases> t{};
        for (int p = 1; p < kPhases; ++p) {
            double sum = 0;
            for (int k = 0; k < 2 * kHalf; ++k) {
                const double d = double(p) / kPhases - (k - kHalf + 1);  // from tap to the point
                const double w = 0.5 * (1 + std::cos(kPi * d / kHalf));
                t[p][k] = std::sin(kPi * d) / (kPi * d) * w;
                sum += t[p][k];
            }
            for (double& v : t[p]) v /= sum;
        }
        return t;
    }();
    Samples padded(kHalf, 0.0);
    padded.insert(padded.end(), x.begin(), x.end());
    padded.resize(padded.size() + kHalf, 0.0);
    double peak = 0;
    for (size_t i = 0; i < x.size(); ++i) {  // x[i] is padded[i + kHalf]
        peak = std::max(peak, std::abs(x[i]));
        for (int p = 1; p < kPhases; ++p) {  // the point p/4 of the way from x[i] to x[i + 1]
            double v = 0;
            for (int k = 0; k < 2 * kHalf; ++k) v += padded[i + 1 + k] * taps[p][k];
            peak = std::max(peak, std::abs(v));
        }
    }
    return 20 * std::log10(std::max(peak, 1e-12));
}

void fft(std::vector<std::complex<double>>& a) {  // in place; the size is a power of two
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const auto step = std::polar(1.0, -2 * kPi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The share of the signal's energy above `hz`, in dB.
double energyAboveDb(const Samples& x, double hz) {
    size_t n = 1;
    while (n < x.size()) n <<= 1;
    std::vector<std::complex<double>> a(x.begin(), x.end());
    a.resize(n);
    fft(a);
    double all = 0, above = 0;
    for (size_t k = 1; k < n / 2; ++k) {
        all += std::norm(a[k]);
        if (static_cast<double>(k) * kRate / static_cast<double>(n) > hz) above += std::norm(a[k]);
    }
    return 10 * std::log10(std::max(above, 1e-30) / std::max(all, 1e-30));
}

Samples tone(double hz, double amplitude, double seconds, double phase = 0) {
    Samples x(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = amplitude * std::sin(2 * kPi * hz * static_cast<double>(i) / kRate + phase);
    return x;
}

// `x` faded in and out over 10 ms, as the files are, so its energy stays at its frequency.
Samples faded(Samples x) {
    const size_t n = std::min(x.size() / 2, static_cast<size_t>(0.01 * kRate));
    for (size_t i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n));
        x[i] *= g, x[x.size() - 1 - i] *= g;
    }
    return x;
}

TEST(SoundMeter, ReadsSignalsOfKnownLevel) {
    Samples tail = tone(997, 0.5, 2.0);
    const Samples quiet = tone(997, 0.005, 2.0);
    tail.insert(tail.end(), quiet.begin(), quiet.end());
    struct Case {
        const char* what;
        Samples x;
        double lufs, peakDb;  // NAN: not read
    };
    const Case cases[] = {
        // A full-scale 997 Hz sine in one channel reads -3.01 LUFS.
        {"997 Hz at half scale", tone(997, 0.5, 3.0), -9.03, -6.02},
        // Sampled 45 degrees off its crests, its samples are 3 dB below its peak.
        {"a tone at a quarter of the rate", tone(kRate / 4, 0.5, 1.0, kPi / 4), NAN, -6.02},
        {"a 0.1 s burst, measured as one 400 ms block", tone(997, 0.5, 0.1), -15.05, -6.02},
        // Only the 17 loud blocks and the 3 that straddle the step pass the relative gate.
        {"2 s of tone and 2 s 40 dB down", tail, -9.03 + 10 * std::log10(18.5 / 20), -6.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!std::isnan(c.lufs)) {
            EXPECT_NEAR(integratedLoudness({c.x}), c.lufs, 0.05);
        }
        EXPECT_NEAR(truePeakDb(c.x), c.peakDb, 0.1);
    }
    EXPECT_LT(energyAboveDb(faded(tone(10000, 0.5, 1.0)), 11500), -60);
    EXPECT_GT(energyAboveDb(faded(tone(12000, 0.5, 1.0)), 11500), -0.5);
}

// ---- the files

// One sample of a decoded frame as a double; false for a sample format not read here.
bool sampleAt(const AVFrame* f, int channel, int i, double& v) {
    const int n = f->ch_layout.nb_channels;
    switch (f->format) {
        case AV_SAMPLE_FMT_FLTP: v = reinterpret_cast<const float*>(f->extended_data[channel])[i]; return true;
        case AV_SAMPLE_FMT_FLT: v = reinterpret_cast<const float*>(f->data[0])[i * n + channel]; return true;
        case AV_SAMPLE_FMT_S16P: v = reinterpret_cast<const int16_t*>(f->extended_data[channel])[i] / 32768.0; return true;
        case AV_SAMPLE_FMT_S16: v = reinterpret_cast<const int16_t*>(f->data[0])[i * n + channel] / 32768.0; return true;
        default: return false;
    }
}

// A sound file's own channels at its own rate.
struct FileSound {
    std::vector<Samples> channels;
    int rate = 0;
    std::string error;

    double seconds() const { return channels.empty() || !rate ? 0 : double(channels[0].size()) / rate; }
};

FileSound readFile(const std::string& path) {
    FileSound out;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto decodeReady = [&] {  // takes every frame the decoder has ready
        while (out.error.empty() && avcodec_receive_frame(codec, frame) == 0) {
            out.rate = frame->sample_rate;
            out.channels.resize(static_cast<size_t>(frame->ch_layout.nb_channels));
            for (int c = 0; c < frame->ch_layout.nb_channels; ++c)
                for (int i = 0; i < frame->nb_samples; ++i) {
                    double v = 0;
                    if (!sampleAt(frame, c, i, v)) out.error = "sample format " + std::to_string(frame->format);
                    out.channels[static_cast<size_t>(c)].push_back(v);
                }
            av_frame_unref(frame);
        }
    };
    const AVCodec* decoder = nullptr;
    int stream = -1;
    if (!packet || !frame || avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0)
        out.error = "not a readable sound file";
    else if ((stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0)) < 0 || !decoder)
        out.error = "no audio stream";
    else if (!(codec = avcodec_alloc_context3(decoder)) ||
             avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
             avcodec_open2(codec, decoder, nullptr) < 0)
        out.error = "cannot open its decoder";
    while (out.error.empty() && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0) decodeReady();
        av_packet_unref(packet);
    }
    if (out.error.empty() && avcodec_send_packet(codec, nullptr) >= 0) decodeReady();
    if (out.error.empty() && (out.channels.empty() || out.channels[0].empty())) out.error = "no samples";
    if (out.error.empty() && out.rate != kRate) out.error = "rate " + std::to_string(out.rate);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return out;
}

struct Sound {
    std::string cls;  // the manifest's class: speech, effect, loop, tune
    FileSound file;

    double peakDb() const {
        double peak = -200;
        for (const auto& channel : file.channels) peak = std::max(peak, truePeakDb(channel));
        return peak;
    }
};

// Every sound of the manifest, read once (each test measures what it needs); what
// cannot be read is listed in `broken`.
struct Library {
    std::map<std::string, Sound> sounds;
    Problems broken;
};

const Library& library() {
    static const Library lib = [] {
        av_log_set_level(AV_LOG_ERROR);  // the decoders' notes on skipped priming samples
        Library l;
        for (const auto& e : asset_files::manifestOf("sound")) {
            FileSound f = readFile(asset(e.name));
            if (f.error.empty())
                l.sounds.emplace(e.name, Sound{e.cls, std::move(f)});
            else
                l.broken.add(e.name + ": " + f.error);
        }
        return l;
    }();
    return lib;
}

std::string figure(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

TEST(SoundLevels, EverySoundReadsAndPeaksAtMostMinusOneDbTrue) {
    const auto& lib = library();
    EXPECT_TRUE(lib.broken.list.empty()) << lib.broken.text();
    EXPECT_GT(lib.sounds.size(), 100u);
    Problems p;
    for (const auto& [name, m] : lib.sounds)
        if (const double peak = m.peakDb(); peak > -1.0) p.add(name + ": true peak " + figure(peak) + " dBFS");
    EXPECT_TRUE(p.list.empty()) << p.list.size() << " sounds peak too high:" << p.text();
}

// The baby's own voice: its coos, sighs, giggles and crying (the manifest counts them
// among the effects and loops).
const std::set<std::string> kBabyVoice = {
    "a aw.mp3", "eyeball_rotation_happy.mp3", "eyeball_rotation_ooppss.mp3", "eyeball_rotation_sad.mp3",
    "crying anidk.m4a", "final happy.mp3", "BABY clapping AMILE ani.mp3"};

TEST(SoundLevels, EveryKindOfSoundSitsAtItsLoudness) {
    struct Band {
        double low, high;  // LUFS
    };
    // Speech at -16 LUFS; effects 6 to 10 dB below it; the baby between them; the tune
    // plays at the music volume of 0.5 (-6 dB), which puts it 6 to 10 dB under speech.
    const std::map<std::string, Band> bands = {
        {"speech", {-17, -15}}, {"effect", {-26, -22}}, {"baby", {-22, -17}}, {"tune", {-20, -16}}};
    Problems p;
    std::map<std::string, int> counted;
    for (const auto& [name, m] : library().sounds) {
        const std::string kind = kBabyVoice.count(name) ? "baby" : m.cls == "loop" ? "effect" : m.cls;
        const Band b = bands.at(kind);
        ++counted[kind];
        const double lufs = integratedLoudness(m.file.channels);
        if (lufs < b.low || lufs > b.high)
            p.add(name + ": " + figure(lufs) + " LUFS, " + kind + " wants " + figure(b.low) + " to " +
                  figure(b.high));
    }
    EXPECT_TRUE(p.list.empty()) << p.list.size() << " sounds at the wrong loudness:" << p.text();
    for (const auto& [kind, b] : bands) EXPECT_GT(counted[kind], 0) << "no " << kind << " measured";
}

TEST(SoundLevels, SpeechThatAScenesStopsEndsInTime) {
    struct Limit {
        std::string file;
        double seconds;
    };
    std::vector<Limit> limits = {
        // The next prompt starts 3 s after the scene's first.
        {"little baby is hungry let's feed him.mp3", 3.0},
        {"GardenView baby wants to play it's play time.mp3", 3.0},
        // Played 3 s after the garden opens; the first wish, 2 s later, stops the voice.
        {"GardenView let's give him some toys .mp3", 2.0},
        // The pyramid's second prompt follows 2.7 s later and stops the first.
        {"GArdenView baby wants pyramid toy .mp3", 2.7},
        {"toyView baby wants to play with pyramid toy .mp3", 2.7},
        // Played as the toy room opens; its first wish, 5 s later, stops the voice.
        {"toyView it's baby's playing time let's give him some toys.mp3", 5.0},
        // Praise for the car comes 2 s into its ride; the next wish stops the voice 2 s
        // later in the garden, 3 s later in the toy room.
        {"GardenView baby looks so happy .mp3", 2.0},
        {"garden view baby is enjoying .mp3", 2.0},
        {"gardenview good job .mp3", 2.0},
        {"toyView baby looks so happy .mp3", 3.0},
        {"toyView baby is enjoying .mp3", 3.0},
    };
    // Dress-up speaks one compliment at most every 3 s; a longer one would run into the next.
    for (int i = 1; i <= 16; ++i) limits.push_back({"Dressup_Appreciation_" + std::to_string(i) + ".mp3", 3.0});
    Problems p;
    for (const auto& l : limits) {
        const auto it = library().sounds.find(l.file);
        if (it == library().sounds.end())
            p.add(l.file + ": missing");
        else if (it->second.file.seconds() > l.seconds)
            p.add(l.file + ": " + figure(it->second.file.seconds()) + " s, over " + figure(l.seconds) + " s");
    }
    EXPECT_TRUE(p.list.empty()) << p.text();
}

TEST(SoundLevels, SpeechCarriesNothingAboveElevenAndAHalfKilohertz) {
    Problems p;
    int speech = 0;
    for (const auto& [name, m] : library().sounds) {
        if (m.cls != "speech") continue;
        ++speech;
        const double above = energyAboveDb(m.file.channels[0], 11500);
        if (above > -60) p.add(name + ": " + figure(above) + " dB of its energy above 11.5 kHz");
    }
    EXPECT_GT(speech, 50);
    EXPECT_TRUE(p.list.empty()) << p.list.size() << " speech files with resampling images:" << p.text();
}

}  // namespace

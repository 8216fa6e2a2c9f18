"""Sounds: spoken prompts (espeak-ng), synthesized effects, loops and the menu tune.

assets/sounds.tsv names the recipe of every sound. All audio is made at 44.1 kHz
mono in numpy, levelled to -16 LUFS (integrated loudness, measured here),
soft-limited below full scale, and encoded with the ffmpeg
command-line tool: MP3 (LAME) or, for names ending in .m4a, AAC in MP4, both in
bit-exact mode with no tags so equal input gives equal files.

Loops are built periodic (circular noise, FFT filtering, note tails wrapped to
the start), so their last sample runs on into their first.

Depends on: numpy, espeak-ng, ffmpeg; registry.py.
"""
import math
import os
import subprocess
import tempfile
import wave

import numpy as np

from registry import job, src

SR = 44100
TARGET_LUFS = -16.0
PEAK = 0.89         # about -1 dBFS


# ---------------------------------------------------------------------------
# building blocks

def t_axis(dur):
    return np.arange(int(dur * SR)) / SR


def env(n, attack=0.005, release=0.05):
    e = np.ones(n)
    a = max(1, int(attack * SR)); r = max(1, int(release * SR))
    e[:a] = np.linspace(0, 1, a)
    e[-r:] *= np.linspace(1, 0, r)
    return e


def decay(n, tau):
    return np.exp(-np.arange(n) / (tau * SR))


def tone(freq, dur, tau=None, harm=(1.0,), phase=0.0):
    t = t_axis(dur)
    f = np.broadcast_to(np.asarray(freq, dtype=float), t.shape) if np.ndim(freq) else np.full(t.shape, float(freq))
    ph = 2 * np.pi * np.cumsum(f) / SR + phase
    y = sum(a * np.sin((k + 1) * ph) for k, a in enumerate(harm))
    if tau:
        y = y * decay(len(t), tau)
    return y * env(len(t), 0.003, min(0.03, dur / 4))


def bell(freq, dur, tau=0.4):
    return tone(freq, dur, tau, harm=(1.0, 0.0, 0.35, 0.0, 0.15))


def periodic_noise(n, rng):
    spectrum = np.exp(2j * np.pi * rng.random(n // 2 + 1))
    return np.fft.irfft(spectrum, n) * math.sqrt(n / 2)


def band(x, lo, hi, q=None):
    """Circular band-pass by FFT: keeps loops seamless and filters exactly."""
    n = len(x)
    f = np.fft.rfftfreq(n, 1 / SR)
    X = np.fft.rfft(x)
    h = ((f >= lo) & (f <= hi)).astype(float)
    if q is not None:  # soft edges instead of a brick wall
        c = math.sqrt(lo * hi)
        h = 1.0 / (1.0 + ((f - c) / (c / q)) ** 2)
    return np.fft.irfft(X * h, n)


def formants(x, freqs, widths=None, gains=None):
    """Vowel colouring: a sum of resonance peaks applied in the frequency domain."""
    n = len(x)
    f = np.fft.rfftfreq(n, 1 / SR)
    X = np.fft.rfft(x)
    widths = widths or [110 + 0.08 * fr for fr in freqs]
    gains = gains or [1.0, 0.7, 0.35, 0.2][:len(freqs)]
    h = sum(g / (1 + ((f - fr) / w) ** 2) for fr, w, g in zip(freqs, widths, gains))
    return np.fft.irfft(X * h, n)


def voice(f0, dur, vowel, rng, breath=0.03):
    """A baby-like voiced sound: a bright pulse train with vowel formants."""
    t = t_axis(dur)
    if callable(f0):
        f = np.asarray(f0(t), dtype=float)
    elif np.ndim(f0):
        f = np.asarray(f0, dtype=float)
    else:
        f = np.full(t.shape, float(f0))
    f = f * (1 + 0.01 * np.sin(2 * np.pi * 5.5 * t))
    ph = np.cumsum(f) / SR
    src_ = 2 * (ph % 1.0) - 1.0                  # sawtooth
    src_ = src_ + breath * rng.standard_normal(len(t))
    vowels = {'a': [1000, 1500, 3000], 'o': [600, 950, 2800], 'u': [420, 900, 2600],
              'i': [400, 2700, 3600], 'e': [650, 2300, 3200]}
    return formants(src_, vowels[vowel])


def place(total, parts):
    """Mix (start time, signal) pairs into a buffer of `total` seconds, wrapping
    past the end to the start (so loops join up)."""
    n = int(total * SR)
    out = np.zeros(n)
    for start, y in parts:
        i = int(start * SR) % n
        m = len(y)
        while m > 0:
            k = min(m, n - i)
            out[i:i + k] += y[len(y) - m:len(y) - m + k]
            m -= k; i = 0
    return out


def burst(dur, lo, hi, tau, rng):
    n = int(dur * SR)
    return band(rng.standard_normal(n), lo, hi) * decay(n, tau) * env(n, 0.001, 0.01)


def with_hit(y, hit, gain):
    """`y` with a short `hit` (a noise burst) mixed in at its start."""
    return y + gain * np.pad(hit, (0, len(y) - len(hit)))


# ---------------------------------------------------------------------------
# effects, by recipe name

def fx_click(arg, rng):
    f = float(arg)
    return with_hit(tone(np.linspace(f * 1.3, f, int(0.09 * SR)), 0.09, tau=0.025, harm=(1, 0.3)),
                    burst(0.02, 2000, 8000, 0.004, rng), 0.3)


def fx_pop(arg, rng):
    base = [300, 360, 420][int(arg)]
    return with_hit(tone(np.geomspace(base, base * 0.4, int(0.14 * SR)), 0.14, tau=0.05, harm=(1, 0.2)),
                    burst(0.03, 200, 2000, 0.01, rng), 0.4)


def fx_sparkle(arg, rng):
    k = int(arg)
    scales = [[1046, 1318, 1568, 2093], [1174, 1480, 1760, 2349], [988, 1245, 1480, 1976],
              [1318, 1568, 2093, 2637], [1568, 2093, 2637, 3136]]
    notes = scales[k % len(scales)]
    parts = [(i * 0.07, bell(fr, 0.6, tau=0.18) * (0.8 - 0.1 * i)) for i, fr in enumerate(notes)]
    return place(0.95, parts)


def fx_windchimes(arg, rng):
    notes = [1760, 2093, 2349, 2637, 3136, 2349, 1976]
    parts = [(0.08 * i + 0.02 * rng.random(), bell(fr, 0.9, tau=0.3) * 0.6) for i, fr in enumerate(notes)]
    return place(1.4, parts)


def fx_chimeloop(arg, rng):
    T = 4.0
    notes = [1046, 1318, 1568, 2093, 1568, 1318, 1760, 2093, 2637, 2093, 1568, 1318]
    parts = [(T * i / len(notes), bell(fr, 1.6, tau=0.45) * 0.6) for i, fr in enumerate(notes)]
    return place(T, parts)


def fx_squeak(arg, rng):
    def one(d):
        t = t_axis(d)
        f = 1000 + 500 * np.sin(np.pi * t / d) + 40 * np.sin(2 * np.pi * 30 * t)
        return tone(f, d, harm=(1, 0.5, 0.25)) * np.sin(np.pi * t / d)
    return place(0.7, [(0.0, one(0.28)), (0.34, one(0.3))])


def fx_rub(arg, rng):
    n = int(0.5 * SR)
    t = np.arange(n) / SR
    x = band(rng.standard_normal(n), 300, 2500, q=1.5) * (0.6 + 0.4 * np.sin(2 * np.pi * 9 * t)) ** 2
    return x * env(n, 0.02, 0.08)


def fx_swish(arg, rng):
    d = [0.45, 0.6, 0.5][int(arg)]
    n = int(d * SR)
    t = np.arange(n) / SR
    x = rng.standard_normal(n)
    lo = band(x, 400, 1500); hi = band(x, 1500, 6000)
    mixc = np.sin(np.pi * t / d)
    return (lo * (1 - mixc) + hi * mixc) * np.sin(np.pi * t / d) ** 1.5


def fx_squish(arg, rng):
    n = int(0.35 * SR)
    t = np.arange(n) / SR
    x = band(rng.standard_normal(n), 150, 900, q=2) * np.sin(np.pi * t / 0.35)
    return x + 0.5 * tone(np.linspace(300, 160, n), 0.35, tau=0.1)


def fx_velcro(arg, rng):
    n = int(0.5 * SR)
    t = np.arange(n) / SR
    rip = band(rng.standard_normal(n), 800, 7000) * (0.5 + 0.5 * np.sign(np.sin(2 * np.pi * 45 * t))) * env(n, 0.01, 0.1)
    return place(1.0, [(0, rip), (0.5, bell(1568, 0.5, 0.15) * 0.7)])


def fx_gulp(arg, rng):
    def g():
        return with_hit(tone(np.linspace(260, 120, int(0.12 * SR)), 0.12, tau=0.05, harm=(1, 0.4)),
                        burst(0.03, 300, 1500, 0.01, rng), 0.3)
    return place(0.95, [(0.05, g()), (0.35, g()), (0.65, g())])


def fx_slurp(arg, rng):
    n = int(0.8 * SR)
    t = np.arange(n) / SR
    x = band(rng.standard_normal(n), 500, 3000, q=1.2) * (0.5 + 0.5 * np.sin(2 * np.pi * 6 * t)) * env(n, 0.05, 0.15)
    return x + 0.3 * tone(np.linspace(400, 700, n), 0.8) * np.sin(np.pi * t / 0.8)


def munch(rng):
    return burst(0.08, 500, 4000, 0.025, rng) + 0.5 * tone(180, 0.08, tau=0.03)


def fx_munch(arg, rng):
    return place(0.7, [(0.0, munch(rng)), (0.22, munch(rng)), (0.44, munch(rng))])


def fx_munchloop(arg, rng):
    return place(2.0, [(i * 0.25, munch(rng) * (1 if i % 2 == 0 else 0.7)) for i in range(8)])


def fx_scoop(arg, rng):
    n = int(0.3 * SR)
    t = np.arange(n) / SR
    squelch = band(rng.standard_normal(n), 200, 1200, q=2) * np.sin(np.pi * t / 0.3)
    return place(0.6, [(0, squelch), (0.3, bell(2637, 0.3, 0.06) * 0.5)])


def fx_puff(arg, rng):
    return place(0.75, [(i * 0.2, burst(0.25, 1500, 9000, 0.07, rng)) for i in range(3)])


def fx_binthump(arg, rng):
    n = int(0.35 * SR)
    t = np.arange(n) / SR
    whoosh = band(rng.standard_normal(n), 300, 3000) * np.sin(np.pi * t / 0.35) ** 2
    thump = tone(np.linspace(120, 60, int(0.25 * SR)), 0.25, tau=0.08, harm=(1, 0.3))
    return place(0.7, [(0, whoosh * 0.6), (0.33, thump)])


def fx_bounce(arg, rng):
    def b(a):
        return a * with_hit(tone(np.geomspace(220, 90, int(0.15 * SR)), 0.15, tau=0.05),
                            burst(0.03, 200, 2000, 0.01, rng), 0.4)
    return place(0.5, [(0, b(1.0)), (0.25, b(0.5))])


def fx_boing(arg, rng):
    t = t_axis(0.5)
    f = np.geomspace(200, 700, len(t)) * (1 + 0.06 * np.sin(2 * np.pi * 14 * t))
    return tone(f, 0.5, tau=0.3, harm=(1, 0.3, 0.1))


def fx_motor(arg, rng):
    T = 1.0
    t = t_axis(T)
    f = 95 + 10 * np.sin(2 * np.pi * 2 * t)        # whole periods in one second: seamless
    ph = np.cumsum(f) / SR
    x = (2 * (ph % 1.0) - 1) * (0.7 + 0.3 * np.sin(2 * np.pi * 24 * t))
    return band(x, 60, 2500) + 0.2 * band(periodic_noise(len(t), rng), 200, 1500)


def fx_horse(arg, rng):
    def clop(f):
        return burst(0.05, 700, 3000, 0.012, rng) + 0.6 * tone(f, 0.05, tau=0.015)
    parts = []
    for i in range(4):
        parts += [(0.05 + i * 0.3, clop(900)), (0.15 + i * 0.3, clop(700))]
    t = t_axis(0.5)
    neigh = voice(lambda tt: 900 + 300 * np.sin(2 * np.pi * 9 * tt) * (1 - tt / 0.5), 0.5, 'i', rng) * \
        np.sin(np.pi * t / 0.5) * 0.5
    parts.append((0.9, neigh))
    return place(1.45, parts)


def fx_rattle(arg, rng):
    k = int(arg)
    rate = [10, 14, 8, 18, 12][k - 1]
    lo = [2500, 3500, 1800, 4500, 3000][k - 1]
    d = 0.9 + 0.05 * k
    parts = [(i / rate, burst(0.04, lo, lo * 3, 0.008 + 0.002 * (i % 3), rng) * (0.6 + 0.4 * ((i + k) % 2)))
             for i in range(int(d * rate) - 1)]
    return place(d, parts)


def clap(rng):
    return burst(0.06, 800, 4000, 0.012, rng)


def fx_claploop(arg, rng):
    return place(2.0, [(i * 0.5, clap(rng)) for i in range(4)] + [(i * 0.5 + 0.02, clap(rng) * 0.6) for i in range(4)])


def giggle_syllables(total, n, rng, start=0.0, base=480):
    parts = []
    for i in range(n):
        d = 0.13
        t = t_axis(d)
        s = voice(base + 60 * (i % 3) + 80 * np.sin(np.pi * t / d), d, 'a' if i % 2 else 'e', rng, breath=0.12)
        parts.append((start + i * total / n, s * np.sin(np.pi * t / d) ** 0.7))
    return parts


def fx_giggleloop(arg, rng):
    parts = giggle_syllables(1.0, 5, rng) + giggle_syllables(1.0, 5, rng, start=1.2, base=520)
    return place(2.4, parts)


def fx_giggleclap(arg, rng):
    return place(2.5, giggle_syllables(1.0, 6, rng, start=0.1) + [(0.7 + i * 0.5, clap(rng)) for i in range(3)])


def fx_babyvoice(arg, rng):
    def syl(d, f0a, f0b, vowel):
        t = t_axis(d)
        return voice(lambda tt: f0a + (f0b - f0a) * tt / d, d, vowel, rng) * np.sin(np.pi * t / d) ** 0.8
    if arg == 'uhoh':
        return place(0.75, [(0.0, syl(0.25, 520, 560, 'a')), (0.32, syl(0.38, 470, 360, 'o'))])
    if arg == 'oops':
        return place(2.66, [(0.2, syl(0.22, 560, 600, 'u')), (0.45, syl(0.3, 520, 420, 'i')),
                            (1.5, syl(0.22, 560, 600, 'u')), (1.75, syl(0.3, 520, 420, 'i'))])
    if arg == 'sad':
        return place(2.66, [(0.1, syl(0.9, 520, 330, 'a')), (1.3, syl(0.9, 480, 300, 'o'))])
    return place(2.66, [(0.1, syl(0.6, 420, 620, 'u')), (0.9, syl(0.5, 600, 480, 'o')),
                        (1.6, syl(0.6, 440, 640, 'u'))])  # happy coo


def fx_cryloop(arg, rng):
    T = 2.4
    parts = []
    for i in range(3):
        d = 0.7
        t = t_axis(d)
        f0 = lambda tt, i=i: 560 - 120 * tt / d + 30 * i  # noqa: E731
        w = voice(f0, d, 'a', rng, breath=0.1) * np.sin(np.pi * t / d) ** 0.6
        parts.append((i * 0.8, w))
    return place(T, parts)


def fx_showerloop(arg, rng):
    n = int(3.0 * SR)
    x = periodic_noise(n, rng)
    hiss = band(x, 1200, 9000) + 0.4 * band(x, 300, 1200)
    t = np.arange(n) / SR
    return hiss * (0.85 + 0.15 * np.sin(2 * np.pi * t / 1.5))


def fx_snoreloop(arg, rng):
    T = 3.6
    n = int(T * SR)
    t = np.arange(n) / SR
    inhale = np.clip(np.sin(2 * np.pi * t / T), 0, None) ** 2
    exhale = np.clip(-np.sin(2 * np.pi * t / T), 0, None) ** 2
    buzz_ph = np.cumsum(85 + 10 * np.sin(2 * np.pi * t / T)) / SR
    buzz = band(2 * (buzz_ph % 1.0) - 1, 60, 900)
    breath = band(periodic_noise(n, rng), 300, 2500)
    return buzz * inhale + 0.5 * breath * exhale + 0.15 * breath * inhale


def fx_tune(arg, rng):
    """A soft, slow looping tune: 12 bars at 96 beats a minute, exactly 30 s."""
    beat = 60 / 96
    T = 48 * beat
    melody = [67, 64, 65, 67, 72, 71, 69, 67, 65, 64, 62, 64, 67, 64, 65, 67, 69, 71, 72, 74,
              72, 69, 67, 65, 64, 65, 67, 69, 67, 65, 64, 62, 60, 62, 64, 65, 67, 69, 71, 72,
              71, 69, 67, 65, 64, 62, 60, 60]
    chords = [[48, 55, 64], [53, 60, 65], [55, 62, 67], [48, 55, 64]] * 3
    mf = lambda m: 440 * 2 ** ((m - 69) / 12)  # noqa: E731
    parts = []
    for i, m in enumerate(melody):
        parts.append((i * beat, tone(mf(m), beat * 1.6, tau=0.5, harm=(1, 0.18, 0.05)) * 0.5))
        if i % 2 == 1:
            parts.append((i * beat + beat / 2, bell(mf(m + 12), 0.6, tau=0.2) * 0.08))
    for b, ch in enumerate(chords):
        for k, m in enumerate(ch):
            parts.append((b * 4 * beat, tone(mf(m), 4 * beat + 0.3, tau=1.6, harm=(1, 0.1)) * (0.22 if k else 0.3)))
    return place(T, parts)


EFFECTS = {k[3:]: v for k, v in globals().items() if k.startswith('fx_')}
LOOPING = {'chimeloop', 'showerloop', 'cryloop', 'snoreloop', 'munchloop', 'giggleloop', 'claploop', 'giggleclap',
           'babyvoice', 'tune', 'motor'}


# ---------------------------------------------------------------------------
# speech

def speech(text):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, 's.wav')
        subprocess.run(['espeak-ng', '-v', 'en-us', '-s', '140', '-p', '68', '-w', path, text], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with wave.open(path) as w:
            rate = w.getframerate()
            y = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(float) / 32768
    # resample to SR (linear is fine for speech at this rate ratio), then trim silence
    n = int(len(y) * SR / rate)
    y = np.interp(np.arange(n) * rate / SR, np.arange(len(y)), y)
    a = np.abs(y)
    thr = 0.02 * a.max()
    idx = np.nonzero(a > thr)[0]
    pad = int(0.03 * SR)
    y = y[max(0, idx[0] - pad):idx[-1] + pad]
    return y * env(len(y), 0.005, 0.02)


# ---------------------------------------------------------------------------
# level, encode

def k_weighted(y):
    """The loudness weighting (high shelf and low cut), applied by FFT."""
    n = len(y)
    f = np.fft.rfftfreq(n, 1 / SR)
    z = np.exp(-2j * np.pi * f / 48000)

    def biquad(b, a):
        return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)
    h = biquad((1.53512485958697, -2.69169618940638, 1.19839281085285), (1, -1.69065929318241, 0.73248077421585)) * \
        biquad((1.0, -2.0, 1.0), (1, -1.99004745483398, 0.99007225036621))
    return np.fft.irfft(np.fft.rfft(y) * h, n)


def lufs(y):
    """Integrated loudness: 400 ms blocks, 75 % overlap, absolute and relative gates;
    a sound shorter than one block is measured as a whole."""
    zw = k_weighted(y)
    blk, hop = int(0.4 * SR), int(0.1 * SR)
    if len(zw) < blk:
        ms = [np.mean(zw * zw)]
    else:
        ms = [np.mean(zw[i:i + blk] ** 2) for i in range(0, len(zw) - blk + 1, hop)]
    ms = np.array(ms)
    lk = -0.691 + 10 * np.log10(np.maximum(ms, 1e-12))
    ms = ms[lk > -70]
    if not len(ms):
        return -70.0
    rel = -0.691 + 10 * math.log10(np.mean(ms)) - 10
    ms2 = ms[(-0.691 + 10 * np.log10(ms)) > rel]
    return -0.691 + 10 * math.log10(np.mean(ms2 if len(ms2) else ms))


def limit(y):
    """Soft-limits only what rises above 80 % of the ceiling, so nothing clips."""
    k = PEAK * 0.8
    over = np.abs(y) > k
    if over.any():
        s = np.sign(y[over]); m = np.abs(y[over])
        y[over] = s * (k + (PEAK - k) * np.tanh((m - k) / (PEAK - k)))
    return np.clip(y, -PEAK, PEAK)


def level(y, loop):
    if np.abs(y).max() == 0:
        return y
    for _ in range(3):  # limiting lowers the loudness a little; settle in a few passes
        y = limit(y * 10 ** ((TARGET_LUFS - lufs(y)) / 20))
    if not loop:
        y = y * env(len(y), 0.002, 0.01)
    return y


def encode(y, path):
    pcm = (y * 32767).astype('<i2').tobytes()
    tmp = path + '.tmp' + os.path.splitext(path)[1]
    # .m4a: AAC in an MP4 file branded "M4A " (the ipod muxer), as audio players expect
    codec = ['-c:a', 'aac', '-b:a', '96k', '-f', 'ipod'] if path.endswith('.m4a') else \
        ['-c:a', 'libmp3lame', '-q:a', '4', '-id3v2_version', '0', '-write_id3v1', '0', '-f', 'mp3']
    subprocess.run(['ffmpeg', '-v', 'error', '-y', '-f', 's16le', '-ar', str(SR), '-ac', '1', '-i', '-',
                    '-map_metadata', '-1', '-fflags', '+bitexact', '-flags:a', '+bitexact'] + codec + [tmp],
                   input=pcm, check=True)
    os.replace(tmp, path)


def make_sound(out, args):
    rng = np.random.default_rng(_seed(args['name']))
    if args['recipe'] == 'speech':
        y = speech(args['arg'])
        loop = False
    else:
        y = EFFECTS[args['recipe']](args['arg'], rng)
        loop = args['recipe'] in LOOPING
    encode(level(np.asarray(y, dtype=float), loop), os.path.join(out, args['name']))


def _seed(name):
    h = 2166136261
    for ch in name.encode():
        h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h


def recipes():
    rows = []
    for line in open(src('sounds.tsv'), encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        name, recipe, arg = (line.rstrip('\n').split('\t') + [''])[:3]
        rows.append((name, recipe, arg))
    return rows


for _name, _recipe, _arg in recipes():
    job(_name, [_name], make_sound, {'name': _name, 'recipe': _recipe, 'arg': _arg},
        sources=[src('sounds.tsv')] if _recipe == 'speech' else [], cost=4 if _recipe == 'tune' else 2)

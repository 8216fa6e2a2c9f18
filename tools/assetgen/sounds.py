"""Sounds: spoken prompts (espeak-ng), synthesized effects, loops and the menu tune.

assets/sounds.tsv names the recipe of every sound. All audio is made at 44.1 kHz
mono in numpy. Speech is espeak-ng at about 110 words a minute with a wide pitch
range, brought up from its 22.05 kHz by band-limited interpolation; a prompt that a
scene stops after a fixed time is spoken just fast enough to end before it.

The mix: every sound is levelled to the loudness of its kind (LOUDNESS: speech -16
LUFS, the baby's voice -20, the tune -18, effects -24, integrated loudness measured
here as BS.1770 meters do), held under a -1 dBFS true peak by a look-ahead limiter on
the 4x oversampled waveform, and encoded with the ffmpeg command-line tool: MP3
(LAME) or, for names ending in .m4a, AAC in MP4, both in bit-exact mode with no tags
so equal input gives equal files. The encoded file is decoded and measured again, and
levelled anew if the coder moved its loudness or peaks.

Loops are built periodic (circular noise, FFT filtering, note tails wrapped to
the start), so their last sample runs on into their first.

Depends on: numpy, espeak-ng, ffmpeg; registry.py.
"""
import io
import math
import os
import subprocess
import wave
from xml.sax.saxutils import escape

import numpy as np

from registry import job, src

SR = 44100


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
    top = float(np.max(f))
    y = sum(a * np.sin((k + 1) * ph) for k, a in enumerate(harm) if (k + 1) * top < SR / 2)  # no aliases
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
    """A quick rising run of high bells with glints of noise. It lies above the voice's
    band (its lowest note is over 1.9 kHz), so praise spoken over it stays clear."""
    k = int(arg)
    scales = [[2093, 2637, 3136, 4186], [2349, 2960, 3520, 4699], [1976, 2489, 2960, 3951],
              [2637, 3322, 3951, 5274], [2637, 3136, 4186, 5274]]
    notes = scales[k % len(scales)]
    parts = [(i * 0.06, bell(fr, 0.5, tau=0.14) * (0.8 - 0.1 * i)) for i, fr in enumerate(notes)]
    parts += [(0.03 + 0.07 * i, burst(0.03, 6000, 12000, 0.008, rng) * 0.12) for i in range(6)]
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


# The menu tune: 12 bars of 4/4 at 96 beats a minute (exactly 30 s), C major, in three
# phrases: the theme, the theme again with a new ending, and a middle part whose last
# bar (G7) leads back to the first. Melody notes are (MIDI note or None for a rest,
# beats); each bar holds four beats.
TUNE_BPM = 96
MELODY = [
    [(64, 1), (67, .5), (64, .5), (72, 1.5), (None, .5)],
    [(71, .5), (69, .5), (64, 1), (69, 1.5), (None, .5)],
    [(69, .75), (67, .25), (65, .5), (69, .5), (72, 1), (69, 1)],
    [(67, 2), (62, .5), (64, .5), (65, .5), (62, .5)],
    [(64, 1), (67, .5), (64, .5), (72, 1), (74, .5), (72, .5)],
    [(71, .5), (69, .5), (64, .5), (69, .5), (72, 2)],
    [(74, 1), (72, .5), (69, .5), (71, .5), (69, .5), (67, 1)],
    [(72, 3), (None, 1)],
    [(69, .5), (69, .5), (72, .5), (69, .5), (67, 1), (65, 1)],
    [(64, .5), (67, .5), (72, .5), (76, .5), (74, 1.5), (None, .5)],
    [(74, .75), (72, .25), (69, .5), (65, .5), (69, 1), (74, 1)],
    [(71, 1), (67, .5), (69, .5), (71, .5), (74, .5), (67, 1)],
]
# Each bar's chords (two chords share a bar half and half), and how the keyboard plays
# them in each phrase: short chords on beats 2 and 4, broken chords in eighths, then
# held chords that swell.
HARMONY = [['C'], ['Am'], ['F'], ['G'], ['C'], ['Am'], ['Dm', 'G'], ['C'], ['F'], ['C'], ['Dm'], ['G7']]
STYLE = ['offbeat'] * 4 + ['broken'] * 4 + ['held'] * 4
CHORDS = {'C': (36, [60, 64, 67]), 'Am': (45, [57, 60, 64]), 'F': (41, [57, 60, 65]),
          'G': (43, [55, 59, 62]), 'Dm': (38, [57, 62, 65]), 'G7': (43, [55, 59, 65])}
# Bass notes per chord span: (beat, interval above the root, beats), by style.
BASS = {'offbeat': [(0, 0, 1.5), (1.5, 7, 1), (3, 0, 1)], 'broken': [(0, 0, 2), (2, 7, 1.5), (3.5, 12, .5)],
        'held': [(0, 0, 3), (3, 7, 1)], 'half': [(0, 0, 1.5), (1.5, 7, .5)]}


def midi_hz(m):
    return 440 * 2 ** ((m - 69) / 12)


def soft_note(freq, dur, harm, tau, attack=0.012, release=0.15, detune=0.0):
    """A warm keyboard-like note: a few harmonics, each fading faster than the one
    below it, a soft attack, and a short release after `dur`."""
    n = int((dur + release) * SR)
    t = np.arange(n) / SR
    y = np.zeros(n)
    for k, a in enumerate(harm, 1):
        f = k * freq * (1 + detune)
        if f < SR / 2.5:
            y += a * np.sin(2 * np.pi * f * t) * np.exp(-t * k ** 0.7 / tau)
    e = np.minimum(1.0, t / attack)
    held = min(n, int(dur * SR))
    e[held:] *= np.linspace(1, 0, n - held)
    return y * e


def lead(m, beats, beat):
    """The melody voice, with a slightly detuned second voice for warmth."""
    d = beats * beat * (0.92 if beats <= 0.5 else 1.0)
    f = midi_hz(m)
    harm = (1, 0.45, 0.22, 0.1, 0.05)
    return 0.42 * (soft_note(f, d, harm, 0.9) + 0.35 * soft_note(f, d, harm, 0.9, detune=0.003))


def keyboard(style, notes, start, beats, beat):
    """The chord part of one chord span in the phrase's style: (start, signal) pairs."""
    parts = []
    if style == 'offbeat':
        for b in (1, 3):
            if b < beats:
                parts += [(start + b * beat, 0.11 * soft_note(midi_hz(m), 0.35 * beat, (1, 0.3, 0.1), 0.35))
                          for m in notes]
    elif style == 'broken':
        order = [notes[0], notes[1], notes[2], notes[0] + 12, notes[2], notes[1]]
        for i in range(int(beats * 2)):
            m = order[i % len(order)]
            parts.append((start + i * beat / 2, 0.1 * soft_note(midi_hz(m), 0.45 * beat, (1, 0.35, 0.12), 0.4)))
    else:
        parts += [(start, 0.075 * soft_note(midi_hz(m), beats * beat, (1, 0.2, 0.05), 3.0,
                                            attack=0.35 * beat, release=0.4)) for m in notes]
    return parts


def bass(pattern, root, start, beat):
    return [(start + b * beat, 0.36 * soft_note(midi_hz(root + iv), d * beat * 0.95, (1, 0.3, 0.08), 0.8,
                                                attack=0.02, release=0.08))
            for b, iv, d in BASS[pattern]]


def shaker(start, beat, rng):
    """Eighth-note ticks of a soft shaker over one bar, the off-beats a little stronger."""
    return [(start + i * beat / 2, burst(0.05, 4000, 10000, 0.012, rng) * (0.035 if i % 2 else 0.022))
            for i in range(8)]


def room(x, rng, wet=0.22):
    """A small room around the mix: circular convolution with a short decaying noise
    tail, so the reverberation of the last bar rings on into the first."""
    n = int(0.9 * SR)
    ir = band(rng.standard_normal(n), 200, 5000) * np.exp(-np.arange(n) / (0.22 * SR))
    ir /= math.sqrt(np.sum(ir * ir))
    h = np.zeros(len(x))
    h[int(0.012 * SR):int(0.012 * SR) + n] = ir
    return x + wet * np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(h), len(x))


def fx_tune(arg, rng):
    """The menu tune, a seamless loop: every note's tail and the room's echo wrap
    round to the start."""
    beat = 60 / TUNE_BPM
    bar = 4 * beat
    parts = []
    for i, (notes, chords, style) in enumerate(zip(MELODY, HARMONY, STYLE)):
        if sum(b for _, b in notes) != 4:
            raise ValueError('tune bar %d holds %s beats' % (i + 1, sum(b for _, b in notes)))
        t = i * bar
        for m, b in notes:
            if m is not None:
                parts.append((t, lead(m, b, beat)))
            t += b * beat
        span = 4 / len(chords)
        for k, name in enumerate(chords):
            root, triad = CHORDS[name]
            start = i * bar + k * span * beat
            parts += keyboard(style, triad, start, span, beat)
            parts += bass('half' if len(chords) > 1 else style, root, start, beat)
        if i >= 4 and i != 7:  # the shaker joins with the second phrase and rests at its end
            parts += shaker(i * bar, beat, rng)
    return room(place(12 * bar, parts), rng)


EFFECTS = {k[3:]: v for k, v in globals().items() if k.startswith('fx_')}
LOOPING = {'chimeloop', 'showerloop', 'cryloop', 'snoreloop', 'munchloop', 'giggleloop', 'claploop', 'giggleclap',
           'babyvoice', 'tune', 'motor'}


# ---------------------------------------------------------------------------
# speech

SPEECH_RATES = range(96, 181, 4)   # espeak-ng words a minute, slowest first
SPEECH_PITCH = 75                  # espeak-ng's scale 0..99 (its default is 50)
SPEECH_RANGE = 100                 # pitch range, the most espeak-ng gives (twice its default)
FIT_MARGIN = 0.1                   # s kept free of a clip's time limit (coder padding)


def speak(text, rate):
    """The words in espeak-ng's voice at `rate` words a minute, commas giving pauses
    between phrases; brought from its 22.05 kHz to SR by band-limited interpolation
    (a linear one would leave images above 11 kHz); silence trimmed at both ends."""
    ssml = '<speak><prosody range="%d">%s</prosody></speak>' % (SPEECH_RANGE, escape(text))
    wav = subprocess.run(['espeak-ng', '-m', '-v', 'en-us', '-s', str(rate), '-p', str(SPEECH_PITCH),
                          '--stdout', ssml], check=True, capture_output=True).stdout
    with wave.open(io.BytesIO(wav)) as w:  # the header's sizes are placeholders: read to the end
        k, rest = divmod(SR, w.getframerate())
        y = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2') / 32768
    if rest:
        raise ValueError('espeak-ng speaks at %d Hz, not a divisor of %d' % (SR // k, SR))
    y = oversampled(y, False, k)
    a = np.abs(y)
    idx = np.nonzero(a > 0.02 * a.max())[0]
    pad = int(0.03 * SR)
    y = y[max(0, idx[0] - pad):idx[-1] + pad]
    return y * env(len(y), 0.005, 0.02)


def speech(text, fit):
    """`text` spoken at the slowest rate whose clip lasts at most `fit` seconds (None:
    no limit), for the prompts a scene stops after a fixed time."""
    for rate in SPEECH_RATES:
        y = speak(text, rate)
        if fit is None or len(y) / SR <= fit - FIT_MARGIN:
            return y
    raise ValueError('"%s" lasts %.2f s even at %d words a minute, over its %.2f s' % (text, len(y) / SR, rate, fit))


# ---------------------------------------------------------------------------
# measure, level, encode

# Loudness of each kind of sound, integrated (BS.1770, LUFS): prompts and praise on top,
# the baby's own voice below them, the effects 8 dB under speech so that a tap or a
# sparkle never covers a word. The tune plays at the game's music volume of 0.5 (-6 dB),
# so in play it sits 8 dB under speech too.
LOUDNESS = {'speech': -16.0, 'baby': -20.0, 'tune': -18.0, 'effect': -24.0}
BABY_VOICE = {'babyvoice', 'cryloop', 'giggleloop', 'giggleclap'}
# The garden and the toy room start the sparkle twice in one frame (+6 dB) under their
# praise, so it sits lower than the other effects.
LOUDNESS_OFFSET = {'sparkle': -1.0}
TRUE_PEAK_DB = -1.0     # no file peaks above this, measured 4x oversampled after decoding
LEVEL_TOLERANCE = 0.2   # LU between a file's loudness and its aim


def _carry_biquad(b, a, rate_from, rate_to):
    """A biquad made for `rate_from` carried to `rate_to` through its analog prototype
    (undo the bilinear transform at one rate, redo it at the other)."""
    r = rate_to / rate_from

    def carry(c):
        p = (c[0] + c[1] + c[2], 2 * (c[0] - c[2]) * r, (c[0] - c[1] + c[2]) * r * r)
        return (p[0] + p[1] + p[2], 2 * (p[0] - p[2]), p[0] - p[1] + p[2])
    b2, a2 = carry(b), carry(a)
    return [x / a2[0] for x in b2], [x / a2[0] for x in a2]


# The loudness weighting at 48 kHz (a high shelf near 1.7 kHz, a 38 Hz high-pass).
K_SHELF_48K = ((1.53512485958697, -2.69169618940638, 1.19839281085285), (1.0, -1.69065929318241, 0.73248077421585))
K_HIGHPASS_48K = ((1.0, -2.0, 1.0), (1.0, -1.99004745483398, 0.99007225036621))
K_FILTERS = [_carry_biquad(b, a, 48000, SR) for b, a in (K_SHELF_48K, K_HIGHPASS_48K)]


def fast_len(n):
    """The smallest length >= n whose only prime factors are 2, 3 and 5 (a fast FFT)."""
    best = 1 << (n - 1).bit_length()
    p5 = 1
    while p5 < best:
        p35 = p5
        while p35 < best:
            m = p35 << max(0, (n - 1) // p35).bit_length()  # p35 * 2^k >= n
            best = min(best, m)
            p35 *= 3
        p5 *= 5
    return best


def k_weighted(y):
    """`y` through the loudness weighting, by FFT over a zero tail long enough that
    nothing wraps round."""
    n = fast_len(len(y) + SR // 2)
    z = np.exp(-2j * np.pi * np.fft.rfftfreq(n))
    h = np.ones(len(z), complex)
    for b, a in K_FILTERS:
        h *= (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)
    return np.fft.irfft(np.fft.rfft(y, n) * h, n)[:len(y)]


def lufs(y):
    """Integrated loudness as loudness meters read a file: 400 ms blocks every 100 ms,
    the absolute (-70) and relative (-10) gates. A sound shorter than one block is
    measured as one block, padded with silence (what a meter's momentary reading shows)."""
    blk, hop = int(0.4 * SR), int(0.1 * SR)
    zw = k_weighted(np.pad(y, (0, max(0, blk - len(y)))))
    c = np.concatenate(([0.0], np.cumsum(zw * zw)))
    starts = np.arange(0, len(zw) - blk + 1, hop)
    ms = (c[starts + blk] - c[starts]) / blk
    ms = ms[-0.691 + 10 * np.log10(np.maximum(ms, 1e-20)) > -70]
    if not len(ms):
        return -70.0
    rel = -0.691 + 10 * math.log10(np.mean(ms)) - 10
    return -0.691 + 10 * math.log10(np.mean(ms[-0.691 + 10 * np.log10(ms) > rel]))


def oversampled(y, loop, k=4):
    """`y` at k times the rate, band-limited (FFT interpolation). A loop is treated as
    circular; a one-shot gets silence around it so its ends do not meet."""
    pad = 0 if loop else 1024
    x = np.pad(y, (pad, (fast_len(len(y) + 2 * pad) - len(y) - pad) if pad else len(y) % 2))
    n = len(x)
    X = np.fft.rfft(x)
    X[-1] *= 0.5  # the Nyquist bin becomes an ordinary one, shared by +f and -f
    up = np.fft.irfft(X, k * n) * k
    return up[k * pad:k * (pad + len(y))]


def true_peak_db(y, loop=False):
    return 20 * math.log10(max(np.abs(oversampled(y, loop)).max(), 1e-9))


def running_min(x, w):
    """Minimum over each window of 2w + 1 samples of `x` (len(x) - 2w results), in
    linear time: prefix and suffix minima of fixed blocks."""
    k = 2 * w + 1
    n = len(x)
    m = -(-n // k) * k
    blocks = np.pad(x, (0, m - n), constant_values=np.inf).reshape(-1, k)
    pre = np.minimum.accumulate(blocks, axis=1).ravel()
    suf = np.minimum.accumulate(blocks[:, ::-1], axis=1)[:, ::-1].ravel()
    return np.minimum(suf[:n - k + 1], pre[k - 1:n])


def limit(y, ceiling_db, loop):
    """Turns the gain down only around the places where the oversampled waveform would
    pass the ceiling; the gain moves over 3 ms either side (a look-ahead limiter), so
    the waveform keeps its shape instead of being clipped."""
    c = 10 ** (ceiling_db / 20)
    if np.abs(y).max() < c / 2:  # peaks between samples stay well within 6 dB of the samples'
        return y
    peak = np.abs(oversampled(y, loop)).reshape(-1, 4).max(axis=1)
    need = np.minimum(1.0, c / np.maximum(peak, 1e-9))
    if need.min() >= 1.0:
        return y
    w = int(0.003 * SR)
    mode = 'wrap' if loop else 'edge'
    g = running_min(np.pad(need, w, mode=mode), w)
    s = np.concatenate(([0.0], np.cumsum(np.pad(g, w, mode=mode))))
    return y * (s[2 * w + 1:] - s[:-2 * w - 1]) / (2 * w + 1)  # moving average over the same span


def level(y, aim, ceiling_db, loop):
    if not np.any(y):
        return y
    for _ in range(3):  # limiting lowers the loudness a little; settle in a few passes
        y = limit(y * 10 ** ((aim - lufs(y)) / 20), ceiling_db, loop)
    if not loop:
        y = y * env(len(y), 0.002, 0.01)
    return y


def ffmpeg_pcm(input_args, data=None):
    """What ffmpeg reads with `input_args`, as mono float samples at SR."""
    raw = subprocess.run(['ffmpeg', '-v', 'error'] + input_args + ['-f', 'f64le', '-ac', '1', '-ar', str(SR), '-'],
                         input=data, check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype='<f8').copy()


def encode(y, path):
    pcm = (np.clip(y, -1, 1) * 32767).astype('<i2').tobytes()
    tmp = path + '.tmp' + os.path.splitext(path)[1]
    # .m4a: AAC in an MP4 file branded "M4A " (the ipod muxer), as audio players expect
    codec = ['-c:a', 'aac', '-b:a', '96k', '-f', 'ipod'] if path.endswith('.m4a') else \
        ['-c:a', 'libmp3lame', '-q:a', '4', '-id3v2_version', '0', '-write_id3v1', '0', '-f', 'mp3']
    subprocess.run(['ffmpeg', '-v', 'error', '-y', '-f', 's16le', '-ar', str(SR), '-ac', '1', '-i', '-',
                    '-map_metadata', '-1', '-fflags', '+bitexact', '-flags:a', '+bitexact'] + codec + [tmp],
                   input=pcm, check=True)
    return tmp


def master(y, path, target, loop):
    """Levels `y` to `target` LUFS under the true-peak ceiling and encodes it to `path`;
    then measures the encoded file itself and corrects what the lossy coder moved
    (peaks rise by up to a dB or so on sharp sounds)."""
    aim, ceiling = target, TRUE_PEAK_DB - 0.5
    for _ in range(4):
        tmp = encode(level(y, aim, ceiling, loop), path)
        got = ffmpeg_pcm(['-i', tmp])
        loud, peak = lufs(got), true_peak_db(got)
        if peak <= TRUE_PEAK_DB - 0.1 and abs(loud - target) <= LEVEL_TOLERANCE:
            os.replace(tmp, path)
            return
        aim += target - loud
        if peak > TRUE_PEAK_DB - 0.1:
            ceiling -= peak - (TRUE_PEAK_DB - 0.1) + 0.1
    os.remove(tmp)
    raise RuntimeError('%s: %.1f LUFS (aim %.1f), true peak %.1f dBFS after four tries' %
                       (os.path.basename(path), loud, target, peak))


def kind_of(recipe):
    if recipe == 'speech':
        return 'speech'
    if recipe in BABY_VOICE:
        return 'baby'
    return 'tune' if recipe == 'tune' else 'effect'


def make_sound(out, args):
    rng = np.random.default_rng(_seed(args['name']))
    recipe = args['recipe']
    if recipe == 'speech':
        y = speech(args['arg'], args['fit'])
    else:
        y = EFFECTS[recipe](args['arg'], rng)
    target = LOUDNESS[kind_of(recipe)] + LOUDNESS_OFFSET.get(recipe, 0.0)
    master(np.asarray(y, dtype=float), os.path.join(out, args['name']), target, recipe in LOOPING)


def _seed(name):
    h = 2166136261
    for ch in name.encode():
        h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h


def recipes():
    """(name, recipe, argument, time limit in seconds or None) for every row of sounds.tsv."""
    rows = []
    for line in open(src('sounds.tsv'), encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        name, recipe, arg, fit = (line.rstrip('\n').split('\t') + ['', ''])[:4]
        rows.append((name, recipe, arg, float(fit) if fit else None))
    return rows


for _name, _recipe, _arg, _fit in recipes():
    job(_name, [_name], make_sound, {'name': _name, 'recipe': _recipe, 'arg': _arg, 'fit': _fit},
        sources=[src('sounds.tsv')] if _recipe == 'speech' else [], cost=4 if _recipe == 'tune' else 2)

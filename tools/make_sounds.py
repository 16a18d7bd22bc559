#!/usr/bin/env python3
"""Synthesises every sound of the game into assets/audio/ as 16-bit mono WAV files.

Each sound is built from sine partials, simple waveforms and filtered noise, shaped by
envelopes, then scaled to its own peak level so that several of them mixed over the music stay
below clipping. The noise comes from a seeded xorshift generator, so every run writes the same
bytes; tests/tools checks that.

    python3 tools/make_sounds.py [assets-folder]

The sounds, by file (the game plays them by these names, see game/audio/game_sounds.h):
  glass_tick     a crisp tick: the first crack in the glass ball
  glass_crack    a heavier crack: the glass close to breaking
  glass_shatter  the glass ball or a glass panel bursting into pieces
  gate_good      a rising chime: a gate that adds or multiplies
  gate_bad       a falling chime: a gate that subtracts or divides
  coin           a bright two-note blip
  ball_pickup    a bubbly pop: coloured balls join the glass ball
  splash         the ball dropping into water
  fan_whoosh     a swell of air from a fan
  gumball_plop   a coloured ball dropping into the gumball machine
  win            the stinger of a won level
  lose           the stinger of a lost level
  ui_click       a button click
  music          a short tune that loops seamlessly
"""

import math
import os
import struct
import sys

EFFECT_RATE = 44100
MUSIC_RATE = 22050
TWO_PI = 2.0 * math.pi

# Peak levels (of full scale) by kind: effects stand out over the music, and two of them at their
# loudest together over the music at its loudest still stay below full scale (the mixer clips
# what goes over).
EFFECT_PEAK = 0.34
STINGER_PEAK = 0.32
MUSIC_PEAK = 0.24


class Noise:
    """xorshift32 white noise in [-1, 1): the same sequence for the same seed on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0

    def uniform(self, low, high):
        return low + (self.next() + 1.0) * 0.5 * (high - low)


def silence(seconds, rate=EFFECT_RATE):
    return [0.0] * int(round(seconds * rate))


def add(target, sound, start_seconds=0.0, gain=1.0, rate=EFFECT_RATE):
    """Mixes `sound` into `target` from `start_seconds`, growing `target` when needed."""
    offset = int(round(start_seconds * rate))
    end = offset + len(sound)
    if end > len(target):
        target.extend([0.0] * (end - len(target)))
    for i, value in enumerate(sound):
        target[offset + i] += gain * value


def bell(frequency, seconds, decay, partials=((1.0, 1.0), (2.76, 0.4), (5.4, 0.15)),
         attack=0.004, rate=EFFECT_RATE):
    """A struck tone: inharmonic partials (ratio, level), each decaying faster the higher it is."""
    out = []
    for i in range(int(seconds * rate)):
        t = i / rate
        value = 0.0
        for ratio, level in partials:
            value += level * math.sin(TWO_PI * frequency * ratio * t) * math.exp(-t * decay * ratio)
        out.append(value * min(1.0, t / attack))
    return out


def sweep(start_hz, end_hz, seconds, decay, shape=math.sin, rate=EFFECT_RATE):
    """A tone whose pitch glides exponentially from `start_hz` to `end_hz`."""
    out = []
    phase = 0.0
    count = int(seconds * rate)
    for i in range(count):
        t = i / rate
        frequency = start_hz * (end_hz / start_hz) ** (i / count)
        phase += TWO_PI * frequency / rate
        out.append(shape(phase) * math.exp(-t * decay) * min(1.0, t / 0.002))
    return out


def triangle(phase):
    x = (phase / TWO_PI) % 1.0
    return 4.0 * abs(x - 0.5) - 1.0


def soft_square(phase):
    # A square wave with its edges rounded, so it buzzes less.
    return math.tanh(3.0 * math.sin(phase))


def lowpass(samples, cutoff_hz, rate=EFFECT_RATE):
    """One-pole low-pass; `cutoff_hz` may be a function of the sample index."""
    out = []
    y = 0.0
    for i, x in enumerate(samples):
        cutoff = cutoff_hz(i) if callable(cutoff_hz) else cutoff_hz
        a = 1.0 - math.exp(-TWO_PI * cutoff / rate)
        y += a * (x - y)
        out.append(y)
    return out


def bandpass(samples, centre_hz, q, rate=EFFECT_RATE):
    """State-variable band-pass; `centre_hz` may be a function of the sample index."""
    out = []
    low = band = 0.0
    damping = 1.0 / q
    for i, x in enumerate(samples):
        centre = centre_hz(i) if callable(centre_hz) else centre_hz
        f = 2.0 * math.sin(math.pi * min(centre, rate / 6.0) / rate)
        high = x - low - damping * band
        band += f * high
        low += f * band
        out.append(band)
    return out


def noise(seconds, seed, rate=EFFECT_RATE):
    source = Noise(seed)
    return [source.next() for _ in range(int(seconds * rate))]


def envelope(samples, attack, decay, rate=EFFECT_RATE):
    """A linear attack of `attack` seconds, then an exponential decay of rate `decay`."""
    out = []
    for i, x in enumerate(samples):
        t = i / rate
        level = t / attack if t < attack else math.exp(-(t - attack) * decay)
        out.append(x * level)
    return out


def fade_out(samples, seconds, rate=EFFECT_RATE):
    """Ends the sound at exactly zero, so it never stops with a click."""
    count = min(len(samples), int(seconds * rate))
    for k in range(count):
        samples[len(samples) - count + k] *= 1.0 - (k + 1) / count
    return samples


def note(name):
    """The frequency of a note such as "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semitone += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semitone -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((semitone + 12 * (int(rest) - 4)) / 12.0)


# --- The sounds ---------------------------------------------------------------------------------


def glass_tick():
    out = bell(3150.0, 0.09, 60.0, ((1.0, 1.0), (1.53, 0.6), (2.11, 0.35)), attack=0.0005)
    click = envelope(bandpass(noise(0.01, 11), 6000.0, 2.0), 0.0003, 700.0)
    add(out, click, gain=1.5)
    return fade_out(out, 0.01)


def glass_crack():
    out = silence(0.32)
    # A few splintering clicks close together, then the ring of the strained glass.
    source = Noise(23)
    for k in range(7):
        start = 0.004 * k + 0.003 * source.uniform(0.0, 1.0)
        burst = envelope(bandpass(noise(0.03, 100 + k), 2500.0 + 700.0 * k, 1.5), 0.0005, 180.0)
        add(out, burst, start, gain=1.0 - 0.08 * k)
    add(out, bell(1240.0, 0.3, 14.0, ((1.0, 1.0), (1.87, 0.5), (2.93, 0.3))), 0.01, gain=0.5)
    return fade_out(out, 0.03)


def glass_shatter():
    out = silence(1.1)
    burst = envelope(lowpass(noise(0.4, 31), lambda i: 9000.0 - i * 0.3), 0.002, 12.0)
    add(out, burst, gain=0.9)
    # Shards tinkling down, thinning out over time.
    source = Noise(37)
    t = 0.02
    while t < 0.95:
        frequency = source.uniform(2200.0, 7000.0)
        shard = bell(frequency, 0.12, 40.0, ((1.0, 1.0), (1.41, 0.4)), attack=0.0008)
        add(out, shard, t, gain=source.uniform(0.25, 0.6) * (1.0 - t))
        t += 0.008 + 0.06 * t * source.uniform(0.3, 1.0)
    return fade_out(out, 0.08)


def chime(notes, spacing, decay):
    out = silence(spacing * len(notes) + 0.45)
    for k, name in enumerate(notes):
        add(out, bell(note(name), 0.45, decay), spacing * k, gain=0.8 + 0.1 * k)
    return fade_out(out, 0.05)


def gate_good():
    return chime(["C6", "E6", "G6"], 0.07, 7.0)


def gate_bad():
    return chime(["G5", "Eb5", "C5"], 0.08, 9.0)


def coin():
    out = silence(0.32)
    add(out, sweep(note("B5"), note("B5"), 0.07, 5.0, soft_square))
    add(out, sweep(note("E6"), note("E6"), 0.25, 12.0, soft_square), 0.065)
    return fade_out(lowpass(out, 7000.0), 0.02)


def ball_pickup():
    out = silence(0.25)
    add(out, sweep(320.0, 980.0, 0.09, 18.0))
    add(out, sweep(420.0, 1300.0, 0.12, 20.0), 0.08, gain=0.8)
    return fade_out(out, 0.02)


def splash():
    out = envelope(lowpass(noise(0.8, 41), lambda i: 5200.0 * math.exp(-i / 9000.0) + 300.0),
                   0.008, 6.0)
    # Bubbles rising after the drop.
    source = Noise(43)
    for k in range(6):
        start = 0.12 + 0.07 * k + 0.03 * source.uniform(0.0, 1.0)
        base = source.uniform(500.0, 900.0)
        add(out, sweep(base, base * 1.8, 0.05, 40.0), start, gain=0.35)
    return fade_out(out, 0.05)


def fan_whoosh():
    length = 0.9
    count = int(length * EFFECT_RATE)
    air = bandpass(noise(length, 47), lambda i: 400.0 + 1400.0 * math.sin(math.pi * i / count), 1.2)
    out = []
    for i, x in enumerate(air):
        swell = math.sin(math.pi * i / count) ** 2
        out.append(x * swell)
    return fade_out(out, 0.02)


def gumball_plop():
    out = sweep(520.0, 110.0, 0.16, 14.0)
    click = envelope(lowpass(noise(0.012, 53), 2500.0), 0.0005, 400.0)
    add(out, click, gain=0.6)
    return fade_out(out, 0.02)


def stinger(melody, chord, step, chord_at, wobble):
    """Notes one after the other, then a held chord; `wobble` bends the held chord's pitch."""
    out = silence(chord_at + 1.0)
    for k, name in enumerate(melody):
        tone = sweep(note(name), note(name), step * 1.6, 6.0, triangle)
        add(out, tone, step * k, gain=0.7)
    for name in chord:
        frequency = note(name)
        held = []
        phase = 0.0
        for i in range(int(0.95 * EFFECT_RATE)):
            t = i / EFFECT_RATE
            phase += TWO_PI * frequency * (1.0 + wobble * math.sin(TWO_PI * 5.0 * t)) / EFFECT_RATE
            held.append(triangle(phase) * math.exp(-t * 2.5) * min(1.0, t / 0.01))
        add(out, held, chord_at, gain=0.45)
    return fade_out(lowpass(out, 6000.0), 0.1)


def win():
    return stinger(["C5", "E5", "G5", "C6"], ["C5", "E5", "G5", "C6"], 0.11, 0.44, 0.0)


def lose():
    return stinger(["G4", "F#4", "F4"], ["E4", "G4", "Bb4"], 0.22, 0.66, 0.012)


def ui_click():
    out = envelope(bandpass(noise(0.03, 59), 2200.0, 3.0), 0.0005, 260.0)
    add(out, sweep(1800.0, 900.0, 0.02, 150.0), gain=0.5)
    return fade_out(out, 0.005)


def music():
    """Four bars at 120 beats a minute: a bass line, a soft arpeggio and a light beat. Every note
    ends before the loop point, so the loop joins without a click."""
    rate = MUSIC_RATE
    beat = 0.5
    bars = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]),
            ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"])]
    out = [0.0] * int(16 * beat * rate)
    for bar, (bass, chord) in enumerate(bars):
        start = bar * 4 * beat
        for k in range(4):
            tone = sweep(note(bass), note(bass), beat * 0.9, 3.0, triangle, rate)
            add(out, fade_out(tone, 0.02, rate), start + k * beat, 0.9, rate)
        for k in range(8):
            name = chord[[0, 1, 2, 1, 0, 2, 1, 2][k]]
            frequency = note(name) * 2.0
            tone = sweep(frequency, frequency, beat * 0.45, 9.0, soft_square, rate)
            add(out, fade_out(lowpass(tone, 3000.0, rate), 0.01, rate), start + k * beat / 2,
                0.25, rate)
        for k in range(4):
            kick = sweep(140.0, 45.0, 0.14, 25.0, math.sin, rate)
            add(out, fade_out(kick, 0.01, rate), start + k * beat, 0.8, rate)
            hat = envelope(bandpass(noise(0.05, 61 + bar * 4 + k, rate), 5000.0, 1.0, rate),
                           0.001, 90.0, rate)
            add(out, fade_out(hat, 0.005, rate), start + k * beat + beat / 2, 0.35, rate)
    return out[: int(16 * beat * rate)]


SOUNDS = [
    ("glass_tick", glass_tick, EFFECT_PEAK, EFFECT_RATE),
    ("glass_crack", glass_crack, EFFECT_PEAK, EFFECT_RATE),
    ("glass_shatter", glass_shatter, EFFECT_PEAK, EFFECT_RATE),
    ("gate_good", gate_good, EFFECT_PEAK, EFFECT_RATE),
    ("gate_bad", gate_bad, EFFECT_PEAK, EFFECT_RATE),
    ("coin", coin, EFFECT_PEAK, EFFECT_RATE),
    ("ball_pickup", ball_pickup, EFFECT_PEAK, EFFECT_RATE),
    ("splash", splash, EFFECT_PEAK, EFFECT_RATE),
    ("fan_whoosh", fan_whoosh, EFFECT_PEAK, EFFECT_RATE),
    ("gumball_plop", gumball_plop, EFFECT_PEAK, EFFECT_RATE),
    ("win", win, STINGER_PEAK, EFFECT_RATE),
    ("lose", lose, STINGER_PEAK, EFFECT_RATE),
    ("ui_click", ui_click, EFFECT_PEAK, EFFECT_RATE),
    ("music", music, MUSIC_PEAK, MUSIC_RATE),
]


def write_wav(path, samples, peak, rate):
    loudest = max(abs(x) for x in samples) or 1.0
    scale = peak * 32767.0 / loudest
    frames = struct.pack("<%dh" % len(samples), *(int(round(x * scale)) for x in samples))
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(frames), b"WAVE", b"fmt ", 16,
                         1, 1, rate, rate * 2, 2, 16, b"data", len(frames))
    with open(path, "wb") as out:
        out.write(header + frames)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    folder = os.path.join(assets, "audio")
    os.makedirs(folder, exist_ok=True)
    for name, make, peak, rate in SOUNDS:
        write_wav(os.path.join(folder, name + ".wav"), make(), peak, rate)


if __name__ == "__main__":
    main()

"""The two music loops: instruments, a small sequencer, and the two songs written for it.

A song is rendered one bar longer than its loop; that tail (decays, echoes) is then added back
onto the head, and all processing after that (echoes, reverb, limiting) treats the loop as
circular, so the last sample runs straight into the first."""

from functools import lru_cache

import numpy as np

from dsp import (
    bandpass,
    chain,
    convolve,
    decay,
    echoes,
    filtered,
    frames,
    highpass,
    hz,
    lowpass,
    note,
    pan,
    place,
    pulse,
    ramp,
    resonance,
    room,
    saw,
    sine,
    swept,
    times,
)

# Instruments: each makes one hit or note as mono samples. The noise in the drums is drawn from a
# fixed seed of its own, so every hit of a kind is the same (as a sampled kit would be).


def _seeded(seed, n):
    return np.random.default_rng(seed).standard_normal(n)


@lru_cache(maxsize=None)
def kick():
    n = frames(0.42)
    t = times(n)
    f = 48 + 120 * np.exp(-t / 0.028)
    body = sine(f, n) * decay(n, 0.16, 0.0008)
    click = filtered(_seeded(1, n), bandpass(3000, 0.8)) * decay(n, 0.003, 0.0003)
    return np.tanh(1.6 * (body + 0.12 * click))


@lru_cache(maxsize=None)
def snare():
    n = frames(0.3)
    tone = (sine(190, n) + 0.5 * sine(330, n)) * decay(n, 0.05, 0.0008)
    rattle = filtered(_seeded(2, n), chain(highpass(1200), lowpass(9000))) * decay(n, 0.09, 0.0008)
    return 0.6 * tone + 0.8 * rattle / np.std(rattle[: frames(0.05)])


@lru_cache(maxsize=None)
def clap():
    n = frames(0.3)
    noise = filtered(_seeded(3, n), bandpass(1300, 1.0))
    t = times(n)
    env = sum(np.where(t >= s, np.exp(-(t - s) / 0.006), 0) for s in (0.0, 0.011, 0.022))
    env = env * 0.6 + np.where(t >= 0.03, np.exp(-(t - 0.03) / 0.09), 0)
    env *= np.minimum(t / 0.0008, 1)
    return noise * env / np.std(noise)


def _metal(n, seed):
    # Clangy: square waves at unrelated ratios, plus noise, high-passed.
    tone = sum(pulse(f, n) for f in (312.0, 461.0, 559.0, 790.0, 820.0, 1212.0))
    return filtered(tone + 0.8 * _seeded(seed, n), chain(highpass(6500, order=2), lowpass(14000)))


@lru_cache(maxsize=None)
def hat(open_):
    n = frames(0.4 if open_ else 0.08)
    return _metal(n, 4) * decay(n, 0.12 if open_ else 0.018, 0.0005)


@lru_cache(maxsize=None)
def crash():
    n = frames(1.8)
    metal = _metal(n, 5) + 0.5 * filtered(_seeded(6, n), highpass(3500))
    return metal * decay(n, 0.55, 0.001)


@lru_cache(maxsize=None)
def tom(pitch):
    n = frames(0.35)
    t = times(n)
    f = pitch * (1 + 0.6 * np.exp(-t / 0.03))
    return sine(f, n) * decay(n, 0.14, 0.001) + 0.1 * filtered(
        _seeded(7, n), bandpass(1500)
    ) * decay(n, 0.01)


@lru_cache(maxsize=None)
def bass(pitch, beats, beat):
    # A plucked saw with a sub-octave sine; its filter opens at the attack and closes.
    n = frames(beats * beat)
    gate = _gate(n, 0.004, 0.03)
    f = hz(pitch)
    raw = saw(f, n) + 0.8 * sine(f, n)
    dark = filtered(raw, lowpass(300, 1.0, 2))
    bright = filtered(raw, lowpass(1800, 1.4, 2))
    env = np.exp(-times(n) / 0.07)
    return (dark + (bright - dark) * env) * gate


@lru_cache(maxsize=None)
def lead(pitch, beats, beat, kind):
    # "square": a hollow, bouncy pulse; "saw": two detuned saws, brighter. Vibrato comes in late.
    n = frames(beats * beat)
    t = times(n)
    f = hz(pitch) * (1 + 0.006 * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.18) / 0.2, 0, 1))
    if kind == "square":
        raw = pulse(f, n, 0.5) + 0.5 * pulse(f * 2, n, 0.25)
        tone = filtered(raw, lowpass(3500, 0.9, 2))
    else:
        raw = saw(f * 1.004, n) + saw(f * 0.996, n)
        tone = filtered(raw, lowpass(4500, 0.8, 2))
    return tone * _gate(n, 0.006, 0.04) * (0.75 + 0.25 * np.exp(-t / 0.15))


@lru_cache(maxsize=None)
def pluck(pitch):
    n = frames(0.3)
    f = hz(pitch)
    raw = pulse(f, n, 0.3) + saw(f * 1.005, n)
    dark = filtered(raw, lowpass(700))
    bright = filtered(raw, lowpass(5000, 1.2))
    env = np.exp(-times(n) / 0.05)
    return (dark + (bright - dark) * env) * decay(n, 0.09, 0.002)


@lru_cache(maxsize=None)
def chord_voice(pitches, beats, beat, soft):
    # Detuned saws: short stabs, or (soft) a pad that swells in.
    n = frames(beats * beat)
    out = np.zeros(n)
    for p in pitches:
        for d in (0.994, 1.0, 1.006):
            out += saw(hz(p) * d, n, phase=(p * d) % 1)
    if soft:
        tone = filtered(out, lowpass(1800, 0.7, 2))
        return tone * _gate(n, min(0.25, beats * beat * 0.4), 0.2)
    tone = filtered(out, lowpass(3200, 1.0, 2))
    return tone * _gate(n, 0.003, 0.03) * np.exp(-times(n) / 0.12)


def _gate(n, attack, release):
    t = times(n)
    length = n / 44100.0
    return np.clip(t / attack, 0, 1) * np.clip((length - t) / release, 0, 1)


def riser(seconds, seed):
    n = frames(seconds)
    noise = _seeded(seed, n)
    up = swept(noise, resonance(lambda t: 400 * (20 ** np.clip(t / seconds, 0, 1)), 1.5))
    return up * ramp(n, [(0, 0), (seconds * 0.9, 1), (seconds, 0)]) ** 2


# Harmony.

CHORDS = {
    "D": ("D", (0, 4, 7)),
    "E": ("E", (0, 4, 7)),
    "G": ("G", (0, 4, 7)),
    "A": ("A", (0, 4, 7)),
    "Bm": ("B", (0, 3, 7)),
    "C#m": ("C#", (0, 3, 7)),
    "F#m": ("F#", (0, 3, 7)),
}


def root(chord, low):
    """The chord's root as the lowest MIDI note at or above `low`."""
    pc = note(CHORDS[chord][0] + "0") % 12
    return low + (pc - low) % 12


def voicing(chord, low):
    """The chord's notes in close position, starting at or above `low`, in a tuple."""
    r = root(chord, low)
    return tuple(sorted(low + (r + i - low) % 12 for i in CHORDS[chord][1]))


def melody(text):
    """'E5:.5 A5:1 r:.5' -> [(start beat, MIDI note, beats)]; r is a rest."""
    out = []
    at = 0.0
    for item in text.split():
        name, length = item.split(":")
        length = float(length)
        if name != "r":
            out.append((at, note(name), length))
        at += length
    return out


class Song:
    """A loop of `bars` bars of 4 beats being written: stereo buses, each rendered with a tail of
    one bar plus a few seconds."""

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.bars = bars
        self.length = frames(bars * 4 * self.beat)
        self.total = self.length + frames(4 * self.beat + 2.5)
        self.buses = {}
        self.kicks = []

    def frame(self, beats):
        return frames(beats * self.beat)

    def put(self, bus, mono, beats, gain=1.0, position=0.0):
        if bus not in self.buses:
            self.buses[bus] = np.zeros((self.total, 2))
        place(self.buses[bus], pan(mono, position), self.frame(beats), gain)

    def looped(self, bus):
        """The bus with its tail folded back onto its head: one period of the loop."""
        x = self.buses[bus]
        y = x[: self.length].copy()
        tail = x[self.length :]
        while len(tail):
            y[: len(tail[: self.length])] += tail[: self.length]
            tail = tail[self.length :]
        return y

    def ducking(self, depth, seconds=0.22):
        """A gain that dips after every kick and recovers, as if the kick pushed the rest aside."""
        g = np.ones(self.length)
        m = frames(seconds)
        shape = 1 - depth * (1 - np.clip(times(m) / seconds, 0, 1)) ** 2
        for at in self.kicks:
            idx = (self.frame(at) + np.arange(m)) % self.length
            g[idx] = np.minimum(g[idx], shape)
        return g

    # Drum hits, with a little variation of force so repeats don't sound mechanical.

    def hit(self, sound, beats, gain, position=0.0, bus="drums"):
        self.put(bus, sound, beats, gain, position)


def _mix(song, rng, levels, sends, echo_bus, echo, duck):
    """Folds and balances the buses, adds the echo and the room, returns the stereo loop."""
    space = room(1.6, rng)
    out = np.zeros((song.length, 2))
    wet = np.zeros((song.length, 2))
    dip = song.ducking(duck)
    for name, level in levels.items():
        if name not in song.buses:
            continue
        x = song.looped(name) * level
        if name not in ("drums", "kick"):
            x = x * dip[:, None]
        if name == echo_bus:
            x = x + echoes(x, echo * song.beat, 0.35, 4)
        out += x
        wet += x * sends.get(name, 0.0)
    out += convolve(filtered(wet, highpass(250), circular=True), space, circular=True)
    return out


def drums(rng):
    """The title and race music: a four-on-the-floor drum groove in D major, with a disco octave
    bass, off-beat chord stabs and a bouncy square-wave hook; a drum break in the third part."""
    song = Song(126, 32)
    b = song.beat
    a_chords = ["D", "D", "A", "A", "Bm", "Bm", "G", "A"]
    b_chords = ["G", "A", "F#m", "Bm", "G", "A", "Bm", "A"]
    c_chords = ["Bm", "Bm", "G", "G", "Bm", "Bm", "G", "A"]
    chords = a_chords + b_chords + c_chords + a_chords
    hook = melody(
        "F#5:.75 A5:.75 F#5:.5 E5:.5 D5:.5 E5:1 "
        "F#5:.75 A5:.75 B5:.5 A5:1 F#5:.5 E5:.5 "
        "F#5:.75 A5:.75 F#5:.5 E5:.5 D5:.5 B4:1 "
        "D5:.75 E5:.75 F#5:.5 E5:1 D5:1"
    )
    answer = melody(
        "D6:1.5 B5:.5 G5:1 A5:1 C#6:1.5 A5:.5 E5:2 C#6:1.5 A5:.5 F#5:1 A5:1 D6:1 B5:2 r:1 "
        "D6:1.5 B5:.5 G5:1 B5:1 E6:1.5 C#6:.5 A5:1 C#6:1 D6:1 C#6:1 B5:1 A5:1 C#6:2 E6:2"
    )
    for bar, chord in enumerate(chords):
        section, inner = divmod(bar, 8)
        start = 4 * bar
        last = inner == 7
        # Drums.
        if inner == 0:
            song.hit(crash(), start, 0.35, 0.3)
        if section == 2:
            kicks = [0, 3, 6, 10] + ([14] if inner % 2 else [])
            snares = [(4, 1.0), (12, 1.0), (7, 0.25), (9, 0.3), (15, 0.25)]
        else:
            kicks = [0, 4, 8, 12] + ([7] if section == 1 and inner % 2 else [])
            snares = [(4, 1.0), (12, 1.0)]
        if last and section != 2:
            snares += [(13, 0.5), (14, 0.7), (15, 0.9)]
        for s in kicks:
            song.kicks.append(start + s / 4)
            song.hit(kick(), start + s / 4, 1.0 if s % 4 == 0 else 0.8, 0, "kick")
        for s, force in snares:
            song.hit(snare(), start + s / 4, 0.55 * force * rng.uniform(0.9, 1.0), -0.05)
            if force == 1.0:
                song.hit(clap(), start + s / 4, 0.35, 0.1)
        for s in range(16):
            if section == 2 and s % 2:
                continue
            if s % 4 == 2 and section != 2:
                song.hit(hat(True), start + s / 4, 0.12, 0.35)
            else:
                accent = 1.0 if s % 2 == 0 else 0.6
                song.hit(hat(False), start + s / 4, 0.16 * accent * rng.uniform(0.8, 1.0), 0.35)
        if section == 2 and inner in (3, 7):
            for i, p in enumerate((220, 180, 140, 110)):
                song.hit(tom(p), start + 3 + i / 4, 0.5, -0.4 + 0.25 * i)
        # Bass.
        r = root(chord, 33)
        if section == 2:
            pattern = [
                (0, 0, 0.75),
                (0.75, 0, 0.25),
                (1.5, 12, 0.5),
                (2, 0, 0.5),
                (2.75, 0, 0.25),
                (3, 7, 0.5),
                (3.5, 12, 0.5),
            ]
        elif section == 1:
            pattern = [(i / 2, (0, 0, 7, 0)[i % 4], 0.5) for i in range(8)]
        else:
            pattern = [(i / 2, 12 * (i % 2), 0.5) for i in range(8)]
        for at, interval, length in pattern:
            song.put("bass", bass(r + interval, length * 0.9, b), start + at, 0.55)
        # Chords: stabs on the off-beats, a pad under the second part.
        notes = voicing(chord, 62)
        if section == 1:
            song.put("pad", chord_voice(notes, 4.0, b, True), start, 0.14, 0.0)
        if section != 2 or inner in (0, 4):
            for at in (0.5, 1.5, 2.5, 3.5):
                song.put("stab", chord_voice(notes, 0.4, b, False), start + at, 0.17, -0.3)
        # Arpeggio in the second and last parts and the end of the break.
        if section in (1, 3) or (section == 2 and inner >= 4):
            tones = list(voicing(chord, 69)) + [p + 12 for p in voicing(chord, 69)]
            for s in range(16):
                p = tones[(s * 2 + s // 4) % len(tones)]
                song.put(
                    "arp",
                    pluck(p),
                    start + s / 4,
                    0.22 * (1.0 if s % 4 == 0 else 0.7),
                    0.5 if s % 2 else -0.5,
                )
    # The hook in the first and last parts, the answer in the second.
    for section in (0, 3):
        for at, p, length in hook:
            for rep in (0, 16):
                song.put("lead", lead(p, length * 0.85, b, "square"), 32 * section + rep + at, 0.4)
                if section == 3:
                    song.put(
                        "lead",
                        lead(p + 12, length * 0.85, b, "square"),
                        32 * section + rep + at,
                        0.12,
                        0.3,
                    )
    for at, p, length in answer:
        song.put("lead", lead(p, length * 0.9, b, "saw"), 32 + at, 0.26)
    song.put("fx", riser(4 * b * 2, 8), 4 * 22, 0.12)
    levels = {
        "kick": 1.0,
        "drums": 0.75,
        "bass": 1.0,
        "pad": 1.0,
        "stab": 1.0,
        "arp": 1.0,
        "lead": 1.0,
        "fx": 1.0,
    }
    sends = {"drums": 0.08, "pad": 0.3, "stab": 0.25, "arp": 0.3, "lead": 0.25, "fx": 0.3}
    return _mix(song, rng, levels, sends, "lead", 0.75, 0.5)


def kx(rng):
    """The upbeat racing theme: a singing saw melody in A major over octave bass, arpeggios and a
    lighter beat; a half-time bridge and a four-bar build back into the top."""
    song = Song(140, 36)
    b = song.beat
    a_chords = ["A", "E", "F#m", "D", "A", "E", "D", "E"]
    b_chords = ["F#m", "D", "A", "E", "F#m", "D", "Bm", "E"]
    c_chords = ["D", "E", "C#m", "F#m", "D", "E", "Bm", "E"]
    t_chords = ["D", "E", "D", "E"]
    chords = a_chords + b_chords + a_chords + c_chords + t_chords
    theme = melody(
        "E5:.5 A5:.5 B5:.5 C#6:1 B5:.5 A5:.5 E5:.5 G#5:1 B5:1 E6:1.5 r:.5 "
        "F#5:.5 A5:.5 C#6:.5 E6:1 C#6:.5 B5:.5 A5:.5 F#5:1.5 A5:.5 D6:2 "
        "E5:.5 A5:.5 B5:.5 C#6:1 B5:.5 C#6:.5 E6:.5 E6:1.5 D6:.5 B5:1 G#5:1 "
        "A5:.5 F#5:.5 A5:.5 D6:1 C#6:.5 B5:.5 A5:.5 B5:2 G#5:1 E5:1"
    )
    second = melody(
        "C#6:1.5 B5:.5 A5:1 C#6:1 D6:1.5 C#6:.5 A5:2 E6:1.5 C#6:.5 A5:1 E6:1 D6:1 C#6:1 B5:2 "
        "C#6:1.5 E6:.5 F#6:1 E6:1 D6:1.5 F#6:.5 E6:1 D6:1 D6:1 C#6:1 B5:1 D6:1 E6:3 r:1"
    )
    bridge = melody("A5:3 F#5:1 G#5:3 B5:1 G#5:2 E5:2 A5:4 A5:3 F#5:1 B5:2 G#5:2 F#5:2 D6:2 E6:4")
    for bar, chord in enumerate(chords):
        start = 4 * bar
        section = min(bar // 8, 4)
        inner = bar - 8 * section
        half = section == 3
        build = section == 4
        if inner == 0 and not build:
            song.hit(crash(), start, 0.3, -0.3)
        kicks = [0, 2] if half else [0, 1, 2, 3] if not (build and inner == 3) else [0, 1]
        for k in kicks:
            song.kicks.append(start + k)
            song.hit(kick(), start + k, 0.9, 0, "kick")
        if half:
            song.hit(snare(), start + 2, 0.5)
        elif build:
            count = (4, 8, 8, 16)[inner]
            for i in range(count):
                song.hit(snare(), start + 4 * i / count, 0.2 + 0.35 * (i + 1) / count, -0.05)
        else:
            for k in (1, 3):
                song.hit(snare(), start + k, 0.5, -0.05)
                song.hit(clap(), start + k, 0.25, 0.1)
        for e in range(8):
            off = e % 2 == 1
            song.hit(hat(off and not half), start + e / 2, 0.1 if off else 0.09, -0.3)
        # Bass: octave eighths; roots held in the bridge.
        r = root(chord, 33)
        if half:
            for at, length in ((0, 1.5), (1.5, 0.5), (2, 2)):
                song.put("bass", bass(r, length * 0.95, b), start + at, 0.5)
        else:
            for e in range(8):
                song.put("bass", bass(r + 12 * (e % 2), 0.45, b), start + e / 2, 0.5)
        notes = voicing(chord, 60)
        song.put("pad", chord_voice(notes, 4.0, b, True), start, 0.09 if half else 0.06)
        if section >= 1:
            tones = list(voicing(chord, 64)) + [p + 12 for p in voicing(chord, 64)]
            order = (0, 1, 2, 3, 4, 5, 4, 3)
            for s in range(16 if not half else 8):
                step = 1 / 4 if not half else 1 / 2
                p = tones[order[s % 8]]
                song.put("arp", pluck(p), start + s * step, 0.2, 0.4 if s % 2 else -0.4)
    for at, p, length in theme:
        for offset, level in ((0, 0.3), (64, 0.3)):
            song.put("lead", lead(p, length * 0.9, b, "saw"), offset + at, level, 0.05)
        song.put("lead", lead(p - 12, length * 0.9, b, "square"), 64 + at, 0.14, -0.25)
    for at, p, length in second:
        song.put("lead", lead(p, length * 0.92, b, "saw"), 32 + at, 0.28, 0.05)
    for at, p, length in bridge:
        song.put("lead", lead(p, length * 0.95, b, "square"), 96 + at, 0.3)
    song.put("fx", riser(4 * b * 4, 9), 128, 0.15)
    levels = {
        "kick": 1.0,
        "drums": 0.65,
        "bass": 1.0,
        "pad": 1.0,
        "arp": 1.0,
        "lead": 1.0,
        "fx": 1.0,
    }
    sends = {"drums": 0.06, "pad": 0.3, "arp": 0.3, "lead": 0.3, "fx": 0.3}
    return _mix(song, rng, levels, sends, "lead", 0.75, 0.35)

"""Signal building blocks for the effects and the music.

Everything works on float64 arrays at RATE: mono signals are 1-D, stereo ones are (frames, 2).
Filters are applied in the frequency domain (zero phase): `circular=True` treats the signal as
one period of a loop, so whatever rings past the end comes back in at the start.
"""

import numpy as np

RATE = 44100


def frames(seconds):
    return int(round(seconds * RATE))


def times(n):
    return np.arange(n) / RATE


def hz(note):
    """Frequency of a MIDI note number."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """MIDI number of a name such as 'F#4' or 'Bb2'."""
    base = _NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return base + 12 * (int(rest) + 1)


def db(value):
    return 10.0 ** (value / 20.0)


# Oscillators. `freq` is a number or an array of one frequency a frame (Hz); the phase is in
# cycles and starts at `phase`.


def cycles(freq, n, phase=0.0):
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    out = np.empty(n)
    out[0] = 0.0
    np.cumsum(f[:-1], out=out[1:])
    return out / RATE + phase


def sine(freq, n, phase=0.0):
    return np.sin(2 * np.pi * cycles(freq, n, phase))


def _blep(t, dt):
    # The band-limited step's correction around each wrap of the phase t (in [0, 1)).
    out = np.zeros_like(t)
    a = t < dt
    x = t[a] / dt[a]
    out[a] = x + x - x * x - 1
    b = t > 1 - dt
    x = (t[b] - 1) / dt[b]
    out[b] = x * x + x + x + 1
    return out


def saw(freq, n, phase=0.0):
    dt = np.broadcast_to(np.asarray(freq, dtype=float) / RATE, (n,))
    t = np.mod(cycles(freq, n, phase), 1.0)
    return 2 * t - 1 - _blep(t, dt)


def pulse(freq, n, width=0.5, phase=0.0):
    return 0.5 * (saw(freq, n, phase) - saw(freq, n, phase + width))


def triangle(freq, n, phase=0.0):
    t = np.mod(cycles(freq, n, phase) + 0.25, 1.0)
    return 4 * np.abs(t - 0.5) - 1


# Envelopes, as arrays of n gains.


def ramp(n, points):
    """Piecewise linear through (seconds, gain) points."""
    ts, gs = zip(*points)
    return np.interp(times(n), ts, gs)


def decay(n, tau, attack=0.002):
    """A fast rise over `attack` seconds, then an exponential fall with time constant `tau`."""
    t = times(n)
    return np.minimum(t / max(attack, 1e-6), 1.0) * np.exp(-t / tau)


def fades(x, fade_in=0.002, fade_out=0.02):
    """Raised-cosine fades at both ends, so a one-shot starts and ends at rest."""
    x = np.array(x, dtype=float)
    for length, sl in ((frames(fade_in), slice(None)), (frames(fade_out), slice(None, None, -1))):
        if length:
            g = 0.5 - 0.5 * np.cos(np.pi * np.arange(length) / length)
            view = x[sl]
            view[:length] *= g if x.ndim == 1 else g[:, None]
    return x


# Filters: gain curves of frequency (Hz arrays in, gains out), applied by `filtered`.


def lowpass(fc, q=0.707, order=1):
    def gain(f):
        r = f / fc
        return (1.0 / np.sqrt((1 - r * r) ** 2 + (r / q) ** 2)) ** order

    return gain


def highpass(fc, q=0.707, order=1):
    def gain(f):
        r = np.maximum(f, 1e-3) / fc
        r = 1.0 / r
        return (1.0 / np.sqrt((1 - r * r) ** 2 + (r / q) ** 2)) ** order

    return gain


def bandpass(fc, q=1.0, order=1):
    def gain(f):
        r = np.maximum(f, 1e-3) / fc
        return ((r / q) / np.sqrt((1 - r * r) ** 2 + (r / q) ** 2)) ** order

    return gain


def chain(*gains):
    def gain(f):
        out = np.ones_like(f)
        for g in gains:
            out = out * g(f)
        return out

    return gain


def filtered(x, gain, circular=False):
    n = len(x)
    size = n if circular else _fft_size(n + 8192)
    spectrum = np.fft.rfft(x, size, axis=0)
    g = gain(np.fft.rfftfreq(size, 1.0 / RATE))
    if x.ndim == 2:
        g = g[:, None]
    return np.fft.irfft(spectrum * g, size, axis=0)[:n]


def _fft_size(n):
    size = 1
    while size < n:
        size *= 2
    for smaller in (size * 3 // 4, size * 5 // 8):
        if smaller >= n:
            size = min(size, smaller)
    return size


def swept(x, gain_of, hop=256):
    """A filter that changes over time: gain_of(t, f) gives the gains at times t (seconds, a
    column) and frequencies f (Hz, a row). Short-time Fourier frames of 4 hops, overlap-added."""
    size = 4 * hop
    n = len(x)
    count = n // hop + 4
    padded = np.zeros((count + 3) * hop)
    padded[3 * hop : 3 * hop + n] = x
    window = np.sqrt(0.5 - 0.5 * np.cos(2 * np.pi * np.arange(size) / size))
    starts = np.arange(count) * hop
    grid = starts[:, None] + np.arange(size)[None, :]
    spectra = np.fft.rfft(padded[grid] * window, axis=1)
    centres = (starts + size / 2 - 3 * hop) / RATE
    spectra *= gain_of(centres[:, None], np.fft.rfftfreq(size, 1.0 / RATE)[None, :])
    pieces = np.fft.irfft(spectra, size, axis=1) * window
    blocks = np.zeros((count + 3, hop))
    for k in range(4):
        blocks[k : k + count] += pieces[:, k * hop : (k + 1) * hop]
    # Squared sqrt-Hann windows at a quarter overlap sum to 2.
    return blocks.ravel()[3 * hop : 3 * hop + n] / 2.0


def resonance(fc, q):
    """A gain function of (t, f) for `swept`: a resonant band at fc(t) Hz."""

    def gain(t, f):
        centre = fc(t)
        r = np.maximum(f, 1e-3) / centre
        return (r / q) / np.sqrt((1 - r * r) ** 2 + (r / q) ** 2)

    return gain


# Space: delays and reverb.


def place(out, x, start, gain=1.0):
    """Adds x into out from frame `start`, cutting what falls outside."""
    if start < 0:
        x = x[-start:]
        start = 0
    end = min(len(out), start + len(x))
    if end > start:
        out[start:end] += gain * x[: end - start]


def pan(x, position):
    """Mono to stereo at constant power; -1 is left, 1 right."""
    angle = (position + 1) * np.pi / 4
    return np.stack([x * np.cos(angle), x * np.sin(angle)], axis=1)


def echoes(x, delay, feedback, repeats, tone=4000.0):
    """The repeats alone (no dry signal) of one period of a stereo loop, bouncing between the
    sides, each quieter and darker than the last; repeats past the end come round to the start."""
    n = len(x)
    spectrum = np.fft.rfft(x.mean(axis=1))
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    # A delay of d frames is a turn of the phase; each repeat passes one more low-pass.
    turn = np.exp(-2j * np.pi * f * frames(delay) / RATE)
    step = feedback * lowpass(tone)(f) * turn
    sides = [np.zeros_like(spectrum), np.zeros_like(spectrum)]
    current = spectrum
    for k in range(1, repeats + 1):
        current = current * step
        sides[k % 2] = sides[k % 2] + current
        step = feedback * lowpass(tone * 1.5)(f) * turn
    # Odd repeats on the left, even ones on the right.
    return np.stack([np.fft.irfft(sides[1], n), np.fft.irfft(sides[0], n)], axis=1)


def room(seconds, rng, bright=6000.0, dark=1500.0, predelay=0.012):
    """A stereo impulse response: a dense noise tail that dies away over `seconds` (to -60 dB),
    losing its highs faster than its lows."""
    n = frames(seconds + predelay)
    t = times(n) - predelay
    live = t >= 0
    noise = rng.standard_normal((n, 2)) * live[:, None]
    shape = np.where(live, np.minimum(np.maximum(t, 0) / 0.004, 1.0), 0.0)
    low = (
        filtered(noise, lowpass(dark))
        * (shape * np.exp(-6.9 * np.maximum(t, 0) / seconds))[:, None]
    )
    high = (
        filtered(noise, chain(highpass(dark), lowpass(bright)))
        * (shape * np.exp(-6.9 * np.maximum(t, 0) / (seconds * 0.45)))[:, None]
    )
    ir = low + 0.6 * high
    return ir / np.sqrt(np.sum(ir**2) / 2)


def convolve(x, ir, circular=False):
    """Stereo x (or mono, spread to both sides) through a stereo impulse response."""
    if x.ndim == 1:
        x = np.stack([x, x], axis=1)
    n = len(x)
    size = n if circular else _fft_size(n + len(ir))
    if circular and len(ir) > n:
        raise ValueError("impulse response longer than the loop")
    out = np.fft.irfft(np.fft.rfft(x, size, axis=0) * np.fft.rfft(ir, size, axis=0), size, axis=0)
    return out if circular else out[: n + len(ir)]


# Levels.


def _sliding_min(a, w):
    # min(a[i : i + w]) for every i, in linear time (blocks of w with prefix and suffix minima).
    n = len(a)
    blocks = -(-(n + w) // w)
    padded = np.full(blocks * w, np.inf)
    padded[:n] = a
    shaped = padded.reshape(blocks, w)
    prefix = np.minimum.accumulate(shaped, axis=1).ravel()
    suffix = np.minimum.accumulate(shaped[:, ::-1], axis=1)[:, ::-1].ravel()
    return np.minimum(suffix[: n - w + 1], prefix[w - 1 : n])


def _box(a, w):
    c = np.concatenate(([0.0], np.cumsum(a)))
    return (c[w:] - c[:-w]) / w


def limit(x, ceiling, window=0.004, circular=False):
    """Turns peaks above `ceiling` down with a gain that falls ahead of each peak and recovers
    over `window` seconds; the gain never lets a sample past the ceiling."""
    w = max(2, frames(window))
    level = np.abs(x) if x.ndim == 1 else np.abs(x).max(axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(level, 1e-12))
    n = len(need)
    if circular:
        ext = np.concatenate((need[-2 * w :], need, need[: 2 * w]))
    else:
        ext = np.concatenate((np.ones(2 * w), need, np.ones(2 * w)))
    held = _sliding_min(ext, 2 * w - 1)  # held[i] = min(ext[i : i + 2w - 1])
    smooth = _box(held, w)  # smooth[j] = mean(held[j : j + w])
    # ext[k] sits at the middle of held[k - w + 1]; the box centred there starts w/2 earlier.
    offset = 2 * w - (w - 1) - w // 2
    gain = smooth[offset : offset + n]
    gain = np.minimum(gain, need)
    return x * (gain if x.ndim == 1 else gain[:, None])


def loudness(x, window=0.2):
    """The loudest stretch of `window` seconds: its RMS (both channels together), in dBFS."""
    mono_power = x**2 if x.ndim == 1 else (x**2).mean(axis=1)
    w = min(len(mono_power), frames(window))
    power = _box(mono_power, w).max() if w > 0 else 0.0
    return 10 * np.log10(max(power, 1e-20))


def peak(x):
    return float(np.max(np.abs(x)))


def without_dc(x, circular=False):
    """A gentle high-pass under the audible range, so the signal averages to zero."""
    y = filtered(x, highpass(18.0, order=2), circular=circular)
    return y - y.mean(axis=0)


def to_level(x, target_db, ceiling_db, circular=False, window=0.2):
    """Scales x so its loudness (see `loudness`) is target_db, holding peaks at ceiling_db; a few
    rounds because limiting peaks lowers the loudness a little."""
    ceiling = db(ceiling_db)
    for _ in range(4):
        x = x * db(target_db - loudness(x, window))
        if peak(x) > ceiling:
            x = limit(x, ceiling, circular=circular)
    return x * min(1.0, ceiling / max(peak(x), 1e-12))

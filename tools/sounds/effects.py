"""The game's sound effects, one function each. Each takes a seeded random generator and returns
mono samples at dsp.RATE, before levels and fades (the caller sets those)."""

import numpy as np

from dsp import (
    cycles,
    bandpass,
    chain,
    decay,
    filtered,
    frames,
    highpass,
    hz,
    lowpass,
    note,
    pulse,
    ramp,
    resonance,
    saw,
    sine,
    swept,
    times,
    triangle,
)


def _noise(rng, seconds):
    return rng.standard_normal(frames(seconds))


def _glide(n, start, end, curve=1.0):
    """A frequency that moves from start to end Hz over n frames, exponentially."""
    u = np.linspace(0.0, 1.0, n) ** curve
    return start * (end / start) ** u


def _bell(freq, seconds, tau, partials=((1, 1.0), (2.76, 0.35), (5.4, 0.18), (8.9, 0.08))):
    n = frames(seconds)
    out = np.zeros(n)
    for ratio, level in partials:
        out += level * sine(freq * ratio, n) * decay(n, tau / (0.6 + ratio * 0.4), 0.001)
    return out


def _at(out, x, seconds, gain=1.0):
    start = frames(seconds)
    end = min(len(out), start + len(x))
    out[start:end] += gain * x[: end - start]
    return out


def _thump(seconds, start_hz, end_hz, tau, sweep=0.04):
    n = frames(seconds)
    t = times(n)
    f = end_hz + (start_hz - end_hz) * np.exp(-t / sweep)
    return sine(f, n) * decay(n, tau, 0.001)


def car_horn(rng):
    # Two reedy tones a major third apart, through a horn-like band; a short double honk.
    seconds = 0.62
    n = frames(seconds)
    f = 392.0 * (1 + 0.012 * np.exp(-times(n) / 0.03))
    tone = pulse(f, n, 0.35) + 0.8 * pulse(f * 1.26, n, 0.4)
    tone = filtered(tone, chain(bandpass(900, 0.7), lowpass(3500)))
    gate = ramp(
        n, [(0, 0), (0.01, 1), (0.14, 1), (0.17, 0), (0.22, 0), (0.235, 1), (0.55, 0.9), (0.62, 0)]
    )
    return np.tanh(2.0 * tone * gate)


def _voice(rng, n, pitch, rise, vowels):
    # One cheering voice: a buzzing source with vibrato, through moving mouth formants.
    t = times(n)
    vib = 1 + 0.02 * np.sin(2 * np.pi * rng.uniform(5, 7) * t + rng.uniform(0, 6))
    f = pitch * (1 + rise * np.clip(t / 0.25, 0, 1)) * vib
    src = saw(f, n) + 0.3 * rng.standard_normal(n)
    f1 = lambda tt: np.interp(tt, vowels[0], vowels[1])
    f2 = lambda tt: np.interp(tt, vowels[0], vowels[2])
    mouth = swept(src, resonance(f1, 4.0)) + 0.8 * swept(src, resonance(f2, 6.0))
    # The third formant hardly moves; it gives a voice its edge.
    return mouth + 0.4 * swept(src, resonance(lambda tt: np.full_like(tt, 2700.0), 8.0))


def cheers_good(rng):
    # A small crowd shouting "yeah!" over clapping hands.
    seconds = 1.9
    n = frames(seconds)
    out = np.zeros(n)
    vowels = ([0.0, 0.12, 0.35, 1.9], [400, 450, 780, 720], [2200, 2000, 1250, 1200])
    for _ in range(14):
        start = rng.uniform(0.0, 0.18)
        length = rng.uniform(1.1, 1.6)
        m = frames(length)
        v = _voice(rng, m, rng.uniform(170, 360), rng.uniform(0.15, 0.45), vowels)
        env = ramp(m, [(0, 0), (0.06, 1), (length * 0.55, 0.8), (length, 0)])
        _at(out, v * env, start, rng.uniform(0.5, 1.0))
    claps = np.zeros(n)
    burst = filtered(_noise(rng, 0.03), bandpass(1600, 1.2)) * decay(frames(0.03), 0.006, 0.0005)
    for _ in range(70):
        claps = _at(claps, burst, rng.uniform(0.05, seconds - 0.1), rng.uniform(0.3, 1.0))
    claps *= ramp(n, [(0, 0), (0.1, 1), (1.2, 0.8), (seconds, 0)])
    out = out / np.max(np.abs(out)) + 0.6 * claps / np.max(np.abs(claps))
    return out


def explosion(rng):
    # A deep boom under a roar that closes down, with crackles flying off.
    seconds = 1.4
    n = frames(seconds)
    boom = _thump(seconds, 110, 38, 0.35, 0.08)
    roar = swept(
        _noise(rng, seconds), lambda t, f: 1.0 / (1 + (f / (6000 * np.exp(-t / 0.18) + 250)) ** 2)
    )
    roar *= decay(n, 0.35, 0.004)
    crackle = np.zeros(n)
    for _ in range(40):
        at = rng.uniform(0.02, 0.9)
        crackle = _at(
            crackle,
            rng.standard_normal(frames(0.004)),
            at,
            np.exp(-at / 0.35) * rng.uniform(0.3, 1),
        )
    crackle = filtered(crackle, highpass(1500))
    return np.tanh(1.4 * (1.0 * boom + 0.9 * roar / np.max(np.abs(roar)) + 0.6 * crackle))


def footsteps_short(rng):
    # Three quick running steps: a soft heel thud and a scuff of grit each.
    seconds = 0.55
    out = np.zeros(frames(seconds))
    for i, at in enumerate((0.0, 0.16, 0.32)):
        m = frames(0.12)
        thud = _thump(0.12, 160, 70, 0.025)
        scuff = filtered(_noise(rng, 0.12), bandpass(2500 + 400 * i, 1.0)) * decay(m, 0.02, 0.003)
        _at(out, thud + 0.35 * scuff, at + 0.005, (0.8, 1.0, 0.9)[i])
    return out


def item_get(rng):
    # A quick rising arpeggio of bells with a sparkle of high glints on top.
    seconds = 0.75
    n = frames(seconds)
    out = np.zeros(n)
    for i, name in enumerate(("E6", "G#6", "B6", "E7")):
        _at(out, _bell(hz(note(name)), 0.6, 0.25), 0.055 * i, 0.8 + 0.1 * i)
    glints = np.zeros(n)
    for _ in range(18):
        at = rng.uniform(0.12, 0.55)
        _at(
            glints,
            _bell(rng.uniform(4000, 8000), 0.1, 0.02, ((1, 1.0),)),
            at,
            rng.uniform(0.15, 0.35),
        )
    return out + glints


def player_crash(rng):
    # A heavy low thump, a crunch of grains and a metallic clank.
    seconds = 0.65
    n = frames(seconds)
    thump = _thump(seconds, 150, 45, 0.12, 0.03)
    grains = np.zeros(n)
    for _ in range(60):
        at = rng.exponential(0.07)
        if at < 0.45:
            g = rng.standard_normal(frames(0.006)) * np.hanning(frames(0.006))
            grains = _at(grains, g, at, np.exp(-at / 0.12))
    grains = filtered(grains, bandpass(1800, 0.8))
    clank = _bell(520, seconds, 0.1, ((1, 1.0), (2.31, 0.6), (3.97, 0.4), (6.1, 0.2)))
    mix = thump + 1.2 * grains / np.max(np.abs(grains)) + 0.25 * clank
    return np.tanh(2.2 * mix)


def player_jump(rng):
    # A springy boing: a rounded tone that leaps up an octave and a half, wobbling as it goes.
    seconds = 0.32
    n = frames(seconds)
    t = times(n)
    f = _glide(n, 240, 720, 0.5) * (1 + 0.06 * np.sin(2 * np.pi * 22 * t) * np.exp(-t / 0.12))
    tone = triangle(f, n) + 0.3 * sine(2 * f, n)
    return tone * decay(n, 0.11, 0.004)


def player_jump_boost(rng):
    # A bigger, brighter leap: a chorused rising tone with a whoosh behind it.
    seconds = 0.6
    n = frames(seconds)
    f = _glide(n, 260, 1300, 0.6)
    tone = sum(pulse(f * d, n, 0.3) for d in (1.0, 1.007, 0.993))
    tone = filtered(tone, lowpass(5000)) * decay(n, 0.2, 0.01)
    whoosh = swept(
        _noise(rng, seconds), resonance(lambda t: 600 * (6 ** np.clip(t / 0.4, 0, 1)), 2.5)
    )
    whoosh *= ramp(n, [(0, 0), (0.12, 1), (0.6, 0)])
    return tone / 3 + 0.5 * whoosh / np.max(np.abs(whoosh))


def player_jump_long(rng):
    # The dash: air rushing past as a band of noise sweeps up, with a tone climbing inside it.
    seconds = 0.85
    n = frames(seconds)
    centre = lambda t: 350 * (12 ** np.clip(t / 0.6, 0, 1))
    whoosh = swept(_noise(rng, seconds), resonance(centre, 1.8))
    whoosh *= ramp(n, [(0, 0), (0.25, 1), (0.55, 0.8), (0.85, 0)])
    t = times(n)
    f = _glide(n, 330, 990, 0.7) * (1 + 0.01 * np.sin(2 * np.pi * 9 * t))
    tone = filtered(saw(f, n) + saw(f * 1.5, n) * 0.4, lowpass(3000))
    tone *= ramp(n, [(0, 0), (0.1, 0.6), (0.5, 1), (0.85, 0)])
    return whoosh / np.max(np.abs(whoosh)) + 0.35 * tone / np.max(np.abs(tone))


def player_jump_short(rng):
    # A small hop: a quick upward blip.
    seconds = 0.16
    n = frames(seconds)
    f = _glide(n, 320, 760, 0.5)
    return (triangle(f, n) + 0.2 * sine(2 * f, n)) * decay(n, 0.05, 0.003)


def player_land(rng):
    # A soft landing: a cushioned low thud and a puff of air.
    seconds = 0.32
    n = frames(seconds)
    thud = _thump(seconds, 110, 52, 0.06, 0.02)
    puff = filtered(_noise(rng, seconds), chain(lowpass(900), highpass(120))) * decay(
        n, 0.05, 0.008
    )
    return thud + 0.5 * puff / np.max(np.abs(puff))


def player_move(rng):
    # A lane change: a short swish that rises and falls.
    seconds = 0.26
    n = frames(seconds)
    centre = lambda t: 1200 + 2400 * np.sin(np.pi * np.clip(t / seconds, 0, 1))
    swish = swept(_noise(rng, seconds), resonance(centre, 2.0))
    return swish * ramp(n, [(0, 0), (0.08, 1), (0.26, 0)])


def splash_big(rng):
    # Something big hitting water: a slap, a wash of spray and bubbles that pop upwards.
    seconds = 1.3
    n = frames(seconds)
    slap = _thump(seconds, 140, 60, 0.08, 0.02)
    spray = swept(
        _noise(rng, seconds), lambda t, f: bandpass(2200 * np.exp(-t / 0.8) + 700, 0.6)(f)
    )
    spray *= ramp(n, [(0, 0), (0.02, 1), (0.25, 0.7), (1.3, 0)]) ** 1.5
    bubbles = np.zeros(n)
    for _ in range(45):
        at = rng.uniform(0.05, 1.0)
        m = frames(0.05)
        f0 = rng.uniform(500, 1600)
        b = sine(f0 * (1 + 2.5 * times(m) / 0.05), m) * decay(m, 0.015, 0.001)
        bubbles = _at(bubbles, b, at, rng.uniform(0.2, 0.6) * np.exp(-at / 0.6))
    return 0.8 * slap + spray / np.max(np.abs(spray)) + 0.5 * bubbles


def _beep(freq, seconds, tau, richness):
    n = frames(seconds)
    tone = sine(freq, n) + richness * (0.35 * sine(2 * freq, n) + 0.15 * sine(3 * freq, n))
    env = np.minimum(times(n) / 0.004, 1.0) * np.minimum(
        1.0, np.exp(-(times(n) - seconds * 0.4) / tau)
    )
    return tone * env


def start_horn_01(rng):
    # The countdown beep: a clear, short tone on A5.
    return _beep(hz(note("A5")), 0.3, 0.05, 0.6)


def start_horn_02(rng):
    # The start: the same voice an octave up, held, with a fifth below for body.
    seconds = 0.95
    f = hz(note("A6"))
    n = frames(seconds)
    body = _beep(f, seconds, 0.18, 0.8) + 0.45 * _beep(f * 0.5, seconds, 0.18, 0.5)
    body += 0.25 * _beep(f * 0.75, seconds, 0.18, 0.3)
    vibrato = 1 + 0.004 * np.sin(2 * np.pi * 6 * times(n))
    return body * vibrato


def _transform(rng, seconds):
    # What every transformation shares: a servo whirring up, ratchet clicks and a shimmer.
    n = frames(seconds)
    m = frames(0.45)
    f = _glide(m, 180, 900, 0.8) * (1 + 0.03 * np.sin(2 * np.pi * 35 * times(m)))
    servo = filtered(pulse(f, m, 0.25), chain(bandpass(1400, 0.9), lowpass(5000)))
    servo *= ramp(m, [(0, 0), (0.05, 1), (0.38, 0.8), (0.45, 0)])
    out = np.zeros(n)
    _at(out, servo, 0.0, 0.5)
    click = filtered(rng.standard_normal(frames(0.01)), bandpass(3500, 2.0)) * decay(
        frames(0.01), 0.002, 0.0003
    )
    for i in range(6):
        _at(out, click, 0.04 + 0.06 * i, 0.9)
    shimmer = np.zeros(n)
    for i, name in enumerate(("C6", "G6", "C7")):
        _at(shimmer, _bell(hz(note(name)), 0.4, 0.12), 0.36 + 0.03 * i, 0.3)
    return out + shimmer


def transformer_bike(rng):
    # Transforms, then rings a bike bell twice.
    out = _transform(rng, 1.05)
    ding = _bell(2350, 0.45, 0.18, ((1, 1.0), (1.52, 0.5), (2.83, 0.3), (4.1, 0.15)))
    _at(out, ding, 0.48, 0.7)
    _at(out, ding, 0.64, 0.6)
    return out


def transformer_boat(rng):
    # Transforms, then a friendly low boat horn over a burble of water.
    seconds = 1.2
    out = _transform(rng, seconds)
    m = frames(0.6)
    f = 138 * (1 + 0.01 * np.sin(2 * np.pi * 5 * times(m)))
    horn = filtered(saw(f, m) + 0.6 * saw(f * 1.498, m), chain(lowpass(900, 1.2), highpass(80)))
    horn *= ramp(m, [(0, 0), (0.04, 1), (0.45, 0.9), (0.6, 0)])
    _at(out, np.tanh(1.5 * horn), 0.5, 0.6)
    water = filtered(_noise(rng, 0.6), bandpass(600, 1.0)) * (
        0.5 + 0.5 * np.sin(2 * np.pi * 9 * times(m))
    )
    _at(out, water * ramp(m, [(0, 0), (0.1, 1), (0.6, 0)]), 0.5, 0.08)
    return out


def transformer_human(rng):
    # Transforms, then a cheerful little "hey!".
    seconds = 1.0
    out = _transform(rng, seconds)
    m = frames(0.32)
    vowels = ([0.0, 0.1, 0.32], [450, 600, 550], [2100, 1900, 1800])
    voice = _voice(rng, m, 230, 0.25, vowels) * ramp(m, [(0, 0), (0.03, 1), (0.2, 0.8), (0.32, 0)])
    _at(out, voice / np.max(np.abs(voice)), 0.5, 0.6)
    return out


def transformer_locomotive(rng):
    # Transforms, then a train whistle chord and two chuffs of steam.
    seconds = 1.25
    out = _transform(rng, seconds)
    m = frames(0.6)
    t = times(m)
    whistle = sum(
        sine(hz(note(name)) * (1 + 0.003 * np.sin(2 * np.pi * 5 * t)), m)
        for name in ("A5", "C#6", "E6")
    )
    breath = filtered(rng.standard_normal(m), bandpass(1100, 3.0))
    whistle = (whistle / 3 + 0.15 * breath / np.max(np.abs(breath))) * ramp(
        m, [(0, 0), (0.05, 1), (0.5, 0.9), (0.6, 0)]
    )
    _at(out, whistle, 0.5, 0.55)
    chuff = filtered(_noise(rng, 0.14), chain(lowpass(2500), highpass(300))) * decay(
        frames(0.14), 0.04, 0.005
    )
    for at in (0.52, 0.78, 1.0):
        _at(out, chuff, at, 0.18)
    return out


def transformer_monstertruck(rng):
    # Transforms, then a big engine revs up and settles.
    seconds = 1.3
    out = _transform(rng, seconds)
    m = frames(0.75)
    rpm = ramp(m, [(0, 38), (0.25, 85), (0.5, 60), (0.75, 55)])
    growl = saw(rpm, m) + 0.7 * pulse(rpm * 0.5, m, 0.3)
    growl *= 1 + 0.4 * np.sin(2 * np.pi * cycles(rpm, m) * 0.5)
    growl = filtered(np.tanh(2.5 * growl), chain(lowpass(1200, 1.0), highpass(40)))
    _at(out, growl * ramp(m, [(0, 0), (0.05, 1), (0.6, 0.8), (0.75, 0)]), 0.48, 0.55)
    return out


def transformer_tank(rng):
    # Transforms, then treads clanking over a heavy rumble and one cannon boom.
    seconds = 1.35
    out = _transform(rng, seconds)
    m = frames(0.85)
    rumble = filtered(rng.standard_normal(m), lowpass(180, 1.5)) * ramp(
        m, [(0, 0), (0.1, 1), (0.85, 0)]
    )
    _at(out, rumble / np.max(np.abs(rumble)), 0.45, 0.35)
    clank = _bell(900, 0.08, 0.015, ((1, 1.0), (2.7, 0.7), (4.3, 0.4)))
    for i in range(7):
        _at(out, clank, 0.48 + 0.075 * i, 0.25)
    _at(out, _thump(0.6, 120, 40, 0.15, 0.03), 0.62, 0.9)
    return out


def _swoosh_pop(rng, centre, swell, pop_from, pop_to, pop_tau):
    # A soft band of noise moving with centre(t) Hz, peaking at `swell` s, under a gliding pop.
    seconds = 0.2
    n = frames(seconds)
    swoosh = swept(_noise(rng, seconds), resonance(centre, 2.0))
    swoosh *= ramp(n, [(0, 0), (swell, 1), (seconds, 0)])
    pop = sine(_glide(n, pop_from, pop_to), n) * decay(n, pop_tau, 0.002)
    return 0.4 * swoosh / np.max(np.abs(swoosh)) + pop


def ui_dialog_close(rng):
    # A soft swoosh down with a falling pop.
    return _swoosh_pop(rng, lambda t: 3500 * np.exp(-t / 0.07) + 600, 0.03, 900, 520, 0.03)


def ui_dialog_open(rng):
    # A soft swoosh up with a rising pop.
    return _swoosh_pop(rng, lambda t: 600 + 3000 * (1 - np.exp(-t / 0.07)), 0.05, 560, 980, 0.035)


def ui_tap(rng):
    # A short, rounded click.
    seconds = 0.07
    n = frames(seconds)
    pop = sine(_glide(n, 1500, 1100), n) * decay(n, 0.012, 0.0008)
    tick = filtered(rng.standard_normal(n), bandpass(4000, 1.5)) * decay(n, 0.002, 0.0003)
    return pop + 0.25 * tick / np.max(np.abs(tick))


# Loops: seamless by construction, every modulation whole cycles over the loop.


def wind(rng, seconds):
    # Air moving: bands of noise whose levels swell and fade in slow gusts.
    n = frames(seconds)
    t = times(n)
    out = np.zeros(n)
    for centre, q, level in ((350, 0.8, 1.0), (900, 1.5, 0.6), (2200, 2.5, 0.3)):
        band = filtered(rng.standard_normal(n), bandpass(centre, q), circular=True)
        gust = (
            0.6
            + 0.25 * np.sin(2 * np.pi * (t / seconds + rng.uniform()))
            + 0.15 * np.sin(2 * np.pi * (3 * t / seconds + rng.uniform()))
        )
        out += level * band / np.std(band) * gust
    return out


def engine(rng, seconds):
    # A four-cylinder at cruising revs: harmonics of the firing rate under a spectral envelope with
    # a low body and an exhaust resonance, a rumble at half the rate, and a little intake hiss
    # pulsing with the firing. The rate wobbles a touch, in whole cycles of the loop.
    n = frames(seconds)
    t = times(n)
    base = 96.0  # firings a second; a whole number of them over the loop
    wobble = 0.015 * np.sin(2 * np.pi * 2 * t / seconds) + 0.008 * np.sin(
        2 * np.pi * 5 * t / seconds
    )
    phase = cycles(base * (1 + wobble), n)
    out = np.zeros(n)
    envelope = lambda f: 1.0 / (1 + (f / 700) ** 2) + 1.5 * bandpass(240, 2.5)(np.array([f]))[0]
    for k in range(1, 40):
        f = 0.5 * k * base
        level = envelope(f) * (0.5 if k % 2 else 1.0) * rng.uniform(0.6, 1.0)
        out += level * np.sin(2 * np.pi * 0.5 * k * phase + rng.uniform(0, 2 * np.pi))
    hiss = filtered(rng.standard_normal(n), bandpass(1800, 1.2), circular=True)
    firing = 0.5 + 0.5 * np.cos(2 * np.pi * phase)
    out = out / np.std(out) + 0.08 * hiss / np.std(hiss) * firing
    return np.tanh(0.8 * out)

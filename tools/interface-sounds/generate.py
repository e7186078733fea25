"""The framework's three interface sounds: dialog close, dialog open and button click.

Each is a short mono 16-bit WAV at 48 kHz, made from sine partials under an envelope, so the
files are small and the same on every build. Usage: generate.py GENERATED_FOLDER
"""

import math
import os
import struct
import sys
import wave

RATE = 48000
FOLDER = "Packages/com.orvenna.av/Runtime/Audio/AutoRegistered/Clips"


def envelope(t, length, attack):
    """A quick linear rise, then an exponential fall that reaches silence at the end."""
    if t < attack:
        return t / attack
    left = max(0.0, 1.0 - t / length)
    return math.exp(-4.0 * (t - attack) / length) * left


def glide(start_hz, end_hz, length, partials, level):
    """A tone whose pitch moves from start_hz to end_hz, with (ratio, gain) partials."""
    samples = []
    phase = [0.0] * len(partials)
    count = int(length * RATE)
    for i in range(count):
        t = i / RATE
        frequency = start_hz * (end_hz / start_hz) ** (t / length)
        value = 0.0
        for k, (ratio, gain) in enumerate(partials):
            phase[k] += 2.0 * math.pi * frequency * ratio / RATE
            value += gain * math.sin(phase[k])
        samples.append(value * envelope(t, length, 0.004) * level)
    return samples


def click():
    """A dry tick: a short, falling high tone with inharmonic partials."""
    partials = [(1.0, 0.6), (2.37, 0.25), (3.91, 0.15)]
    return glide(2400.0, 1800.0, 0.045, partials, 0.7)


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    root = os.path.join(sys.argv[1], FOLDER)
    soft = [(1.0, 0.7), (2.0, 0.2), (3.0, 0.1)]
    write(os.path.join(root, "DialogOpen.wav"), glide(660.0, 990.0, 0.16, soft, 0.6))
    write(os.path.join(root, "DialogClose.wav"), glide(880.0, 520.0, 0.14, soft, 0.55))
    write(os.path.join(root, "ButtonClick.wav"), click())


if __name__ == "__main__":
    main()

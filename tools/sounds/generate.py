"""Makes the game's sounds and music: generate.py OUTPUT_FOLDER writes Audio/SE/*.ogg and
Audio/BGM/*.ogg there.

Everything is synthesised here from oscillators, noise, filters and envelopes, with fixed seeds,
so the same sources always give the same samples (and, with a fixed stream serial, the same
files). The design, briefly:

- A bright, friendly arcade palette: rounded tones (sines, triangles, filtered pulses) for
  anything the player does, noise shaped by moving filters for air, water and crashes, and no
  harsh distortion beyond a soft saturation that adds crunch to impacts.
- Jumps rise in pitch (a springy triangle boing; a shorter blip for the hop; a chorused climb
  with a whoosh for the boost), the dash is a whoosh of noise sweeping up with a tone climbing
  inside it, and landings are low, cushioned thuds.
- The countdown beep is a clear A5 and the start tone the same voice an octave higher, held
  longer, so the two read as "ready... go".
- Pick-ups sparkle: a quick rising arpeggio of bell partials with glints on top.
- Transformations share one gesture (a servo whirring up, ratchet clicks, a shimmer) and end
  with a signature of the vehicle: a bell, a boat horn, a "hey!", a train whistle, a revving
  engine, clanking treads.
- UI sounds are short, soft pops and swooshes, set quieter than the game's effects.
- Loops (wind, engine) are built so every modulation completes whole cycles over the loop.
- The music is two loops of a few sections each (no intro): "Drums", a four-on-the-floor groove
  in D major with a disco octave bass, off-beat stabs, a square-wave hook and a drum break; and
  "BGM_KX", a melodic racing theme in A major with a half-time bridge and a build back to the top.
  Each is rendered with a tail that is folded back onto its head, and processed as circular.

Levels: each effect is set by its loudest 200 ms (RMS) to one target, UI sounds 8 dB lower, the
two loops of effects 5 dB lower; the music sits lower still. Peaks are limited below -1 dBFS with
room for the encoder, DC is removed, and one-shots fade in and out over a few milliseconds.
"""

import subprocess
import sys
from pathlib import Path

import numpy as np

import dsp
import effects
import music

EFFECT_DB = -16.0
UI_DB = EFFECT_DB - 8.0
BED_DB = EFFECT_DB - 5.0
MUSIC_DB = -23.0  # loudest 3 s
CEILING_DB = -2.5  # the encoder's rounding can add a little more than a decibel to peaks
QUALITY = 4

# Ids are positions in this list.
EFFECTS = [
    ("se_car_horn_03", effects.car_horn, EFFECT_DB),
    ("se_cheers_good", effects.cheers_good, EFFECT_DB),
    ("se_explosion_02", effects.explosion, EFFECT_DB),
    ("se_footsteps_short", effects.footsteps_short, EFFECT_DB),
    ("se_item_get", effects.item_get, EFFECT_DB),
    ("se_player_crash", effects.player_crash, EFFECT_DB),
    ("se_player_jump", effects.player_jump, EFFECT_DB),
    ("se_player_jump_boost", effects.player_jump_boost, EFFECT_DB),
    ("se_player_jump_long", effects.player_jump_long, EFFECT_DB),
    ("se_player_jump_short", effects.player_jump_short, EFFECT_DB),
    ("se_player_land", effects.player_land, EFFECT_DB),
    ("se_player_move", effects.player_move, EFFECT_DB),
    ("se_splash_big", effects.splash_big, EFFECT_DB),
    ("se_start_horn_01", effects.start_horn_01, EFFECT_DB),
    ("se_start_horn_02", effects.start_horn_02, EFFECT_DB),
    ("se_transformer_bike", effects.transformer_bike, EFFECT_DB),
    ("se_transformer_boat", effects.transformer_boat, EFFECT_DB),
    ("se_ui_dialog_close_01", effects.ui_dialog_close, UI_DB),
    ("se_ui_dialog_open_01", effects.ui_dialog_open, UI_DB),
    ("se_ui_tap_02", effects.ui_tap, UI_DB),
    ("se_wind", None, BED_DB),
    ("se_z_transformer_human", effects.transformer_human, EFFECT_DB),
    ("se_z_transformer_locomotive", effects.transformer_locomotive, EFFECT_DB),
    ("se_z_transformer_monstertruck", effects.transformer_monstertruck, EFFECT_DB),
    ("se_z_transformer_tank", effects.transformer_tank, EFFECT_DB),
]

LOOPS = [("se_wind", effects.wind, 4.0), ("se_engine_loop", effects.engine, 3.0)]
SONGS = [("BGM_KX", music.kx), ("Drums", music.drums)]


def one_shot(make, seed, target):
    x = make(np.random.default_rng(seed))
    x = dsp.without_dc(x)
    x = dsp.fades(x, 0.002, 0.015)
    x = dsp.to_level(x, target, CEILING_DB)
    return dsp.fades(x - x.mean(), 0.002, 0.015)


def loop(make, seconds, seed, target):
    x = make(np.random.default_rng(seed), seconds)
    x = dsp.without_dc(x, circular=True)
    return dsp.to_level(x, target, CEILING_DB, circular=True)


def song(make, seed):
    x = make(np.random.default_rng(seed))
    x = dsp.without_dc(x, circular=True)
    return dsp.to_level(x, MUSIC_DB, CEILING_DB, circular=True, window=3.0)


def encode(samples, path, serial):
    """Writes samples (mono, or stereo frames) as Ogg Vorbis, with a fixed stream serial."""
    channels = 1 if samples.ndim == 1 else samples.shape[1]
    pcm = np.clip(np.round(samples * 32767.0), -32768, 32767).astype("<i2")
    path.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(
        [
            "oggenc",
            "--quiet",
            "--raw",
            "--raw-bits=16",
            f"--raw-chan={channels}",
            f"--raw-rate={dsp.RATE}",
            "--raw-endianness=0",
            f"--quality={QUALITY}",
            f"--serial={serial}",
            "--output",
            str(path),
            "-",
        ],
        input=pcm.tobytes(),
        check=True,
    )


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: generate.py OUTPUT_FOLDER")
    out = Path(argv[1]) / "Audio"
    loops = {name: (make, seconds) for name, make, seconds in LOOPS}
    for sound_id, (name, make, target) in enumerate(EFFECTS):
        if name in loops:
            x = loop(*loops.pop(name), 100 + sound_id, target)
        else:
            x = one_shot(make, 100 + sound_id, target)
        encode(x, out / "SE" / f"{name}.ogg", 100 + sound_id)
    for i, (name, (make, seconds)) in enumerate(loops.items()):
        encode(loop(make, seconds, 200 + i, BED_DB), out / "SE" / f"{name}.ogg", 200 + i)
    for i, (name, make) in enumerate(SONGS):
        encode(song(make, 300 + i), out / "BGM" / f"{name}.ogg", 300 + i)


if __name__ == "__main__":
    main(sys.argv)

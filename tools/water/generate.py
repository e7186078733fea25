"""Makes the water's tileable pictures: generate.py OUTPUT_FOLDER writes, under pictures/Water/,

- Ripples.png (256 x 256): the bright rims of caustic cells, as sunlight through a rippled
  surface draws them, on opaque black: two unlike layers, in red and green, that the water
  scrolls apart. The rims thin and fade where a slow noise says so, so that the repeat does not
  read as a grid.
- Distortion.png (128 x 128): three independent smooth noises in red, green and blue, 0.5 meaning
  no shift, for bending the ripples and breaking up foam.

Each comes with a NAME.texture.json side file asking for mipmaps and repeating. Both pictures
wrap seamlessly at every edge: every noise here is periodic over the picture. The output depends
on nothing but this file (fixed seeds).
"""

import json
import struct
import sys
import zlib
from pathlib import Path

import numpy as np


def write_png(path, rgba):
    """Writes an 8-bit RGBA array (height, width, 4) as a PNG."""
    height, width, _ = rgba.shape
    raw = b"".join(b"\0" + rgba[y].tobytes() for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def grid(size):
    """Pixel centres in 0..1, as (x, y) arrays."""
    c = (np.arange(size) + 0.5) / size
    return np.meshgrid(c, c)


def periodic_noise(size, cells, rng):
    """Smooth value noise with `cells` lattice cells across, wrapping at the picture's edges."""
    lattice = rng.random((cells, cells))
    x, y = grid(size)
    fx, fy = x * cells, y * cells
    ix, iy = np.floor(fx).astype(int), np.floor(fy).astype(int)
    tx, ty = fx - ix, fy - iy
    sx, sy = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    x0, x1, y0, y1 = ix % cells, (ix + 1) % cells, iy % cells, (iy + 1) % cells
    top = lattice[y0, x0] * (1 - sx) + lattice[y0, x1] * sx
    bottom = lattice[y1, x0] * (1 - sx) + lattice[y1, x1] * sx
    return top * (1 - sy) + bottom * sy


def fractal_noise(size, cells, octaves, rng):
    total, weight, amplitude = np.zeros((size, size)), 0.0, 1.0
    for octave in range(octaves):
        total += periodic_noise(size, cells * 2 ** octave, rng) * amplitude
        weight += amplitude
        amplitude *= 0.5
    return total / weight


def cell_rims(size, cells, rng):
    """F2 - F1 of jittered points, one a cell, measured across the wrap: small on cell rims.
    The lookup is bent by a periodic noise, so that the rims wobble."""
    points = (np.stack(np.meshgrid(np.arange(cells), np.arange(cells)), -1).reshape(-1, 2) +
              0.15 + 0.7 * rng.random((cells * cells, 2))) / cells
    x, y = grid(size)
    x = (x + 0.35 / cells * (fractal_noise(size, 5, 2, rng) - 0.5)) % 1.0
    y = (y + 0.35 / cells * (fractal_noise(size, 5, 2, rng) - 0.5)) % 1.0
    nearest = np.full((size, size), 9.0)
    second = np.full((size, size), 9.0)
    for px, py in points:
        dx = np.abs(x - px)
        dy = np.abs(y - py)
        d = np.hypot(np.minimum(dx, 1 - dx), np.minimum(dy, 1 - dy))
        second = np.where(d < nearest, nearest, np.minimum(second, d))
        nearest = np.minimum(nearest, d)
    return (second - nearest) * cells


def ripples(size, cells, seed):
    rng = np.random.default_rng(seed)
    rims = cell_rims(size, cells, rng)
    width = 0.05 + 0.12 * fractal_noise(size, 4, 3, rng)
    line = np.clip(1 - rims / width, 0, 1) ** 1.5
    strength = np.clip(2.2 * (fractal_noise(size, 3, 2, rng) - 0.5) + 0.6, 0.1, 1)
    return line * strength


def distortion(size=128):
    rng = np.random.default_rng(4711)
    return [fractal_noise(size, 4, 4, rng) for _ in range(3)]


def to_bytes(value):
    return np.clip(np.rint(value * 255), 0, 255).astype(np.uint8)


def main(output):
    folder = Path(output) / "pictures" / "Water"
    folder.mkdir(parents=True, exist_ok=True)
    red, green = to_bytes(ripples(256, 6, 20261229)), to_bytes(ripples(256, 4, 1229))
    rgba = np.stack([red, green, np.zeros_like(red), np.full_like(red, 255)], -1)
    write_png(folder / "Ripples.png", rgba)
    # Stretched about its middle, so that the channels use the whole range around 0.5.
    channels = [to_bytes(np.clip(0.5 + (c - c.mean()) * 2.2, 0, 1)) for c in distortion()]
    write_png(folder / "Distortion.png", np.stack(channels + [np.full_like(channels[0], 255)], -1))
    for name in ("Ripples", "Distortion"):
        (folder / f"{name}.texture.json").write_text(
            json.dumps({"mipmaps": True, "repeat": True}) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])

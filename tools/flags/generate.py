"""Makes the "Locale" sprite atlas of country flags: generate.py OUTPUT_FOLDER writes
Packages/com.orvenna.localize.view/Runtime/Atlases/AutoRegistered/Locale.png and
Locale.atlas.json there, where the framework looks for it.

The flags are Debian's iso-flags-svg drawings (4:3), one for every country the title lists in
assets/settings.json (LocaleSettings.SupportedLocales). Each is embedded whole as an image of
its own in one composite drawing, so that the ids inside the files never meet, and the
composite is rasterised once by rsvg-convert. Sprites are named CODE_m ("JP_m"); a flag the
package lacks is a plain grey tile, and the build says so.
"""

import base64
import json
import os
import subprocess
import sys
import tempfile

FLAGS = "/usr/share/iso-flags-svg/country-4x3"
WIDTH, HEIGHT = 80, 60  # one flag, in pixels
GAP = 4  # transparent pixels around each flag, so that filtering never bleeds
COLUMNS = 16


def codes():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "assets", "settings.json"), encoding="utf-8") as f:
        settings = json.load(f)
    return settings.get("LocaleSettings", {}).get("SupportedLocales", [])


def main(output):
    all_codes = codes()
    rows = (len(all_codes) + COLUMNS - 1) // COLUMNS
    cell_w, cell_h = WIDTH + 2 * GAP, HEIGHT + 2 * GAP
    width, height = COLUMNS * cell_w, max(rows, 1) * cell_h
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
    ]
    sprites = []
    missing = []
    for index, code in enumerate(all_codes):
        column, row = index % COLUMNS, index // COLUMNS
        x, y = column * cell_w + GAP, row * cell_h + GAP
        path = os.path.join(FLAGS, code.lower() + ".svg")
        if os.path.exists(path):
            with open(path, "rb") as f:
                data = base64.b64encode(f.read()).decode("ascii")
            parts.append(
                f'<image x="{x}" y="{y}" width="{WIDTH}" height="{HEIGHT}" '
                f'preserveAspectRatio="none" xlink:href="data:image/svg+xml;base64,{data}"/>'
            )
        else:
            missing.append(code)
            parts.append(f'<rect x="{x}" y="{y}" width="{WIDTH}" height="{HEIGHT}" fill="#B0B8C8"/>')
        # Sprite rectangles count from the picture's lower left.
        sprites.append({
            "name": code + "_m",
            "rect": [x, height - y - HEIGHT, WIDTH, HEIGHT],
        })
    parts.append("</svg>")

    folder = os.path.join(output, "Packages", "com.orvenna.localize.view", "Runtime", "Atlases",
                          "AutoRegistered")
    os.makedirs(folder, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="ascii") as f:
        f.write("".join(parts))
        composite = f.name
    try:
        subprocess.run(["rsvg-convert", "-o", os.path.join(folder, "Locale.png"), composite],
                       check=True)
    finally:
        os.unlink(composite)
    with open(os.path.join(folder, "Locale.atlas.json"), "w", encoding="utf-8") as f:
        json.dump({"tag": "Locale", "picture": "Locale.png", "sprites": sprites}, f, indent=1)
        f.write("\n")
    if missing:
        print("flags: no drawing for " + ", ".join(missing), file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1])

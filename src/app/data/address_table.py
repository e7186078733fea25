"""Writes the table of the addresses under which the assets are found, with the short name of each.

Usage: address_table.py OUTPUT_HEADER CONTENT_FOLDER [CONTENT_FOLDER ...]

The content folders are the ones the game reads: the shipped assets and what the build
generates beside them. Every file under them is registered under its path without extension,
once however many folders hold it; a drawing (.svg) is registered as the picture the build makes
of it. Language files, title settings and the side data of sprites and textures are read by
their owners and are not assets of their own.
"""

import os
import re
import sys

NOT_ASSETS = ("lang/", "settings.json")
SIDE_DATA = (".sprite.json", ".texture.json")
PACKAGE_PREFIX = "Packages/com.orvenna."


def addresses(roots):
    found = set()
    for root in roots:
        found |= addresses_under(root)
    return sorted(found, key=lambda address: (address.lower(), address))


def addresses_under(root):
    found = set()
    for folder, _, files in os.walk(root):
        for file in files:
            relative = os.path.relpath(os.path.join(folder, file), root).replace(os.sep, "/")
            if relative.startswith(NOT_ASSETS) or relative.endswith(SIDE_DATA):
                continue
            stem, _, _ = file.partition(".")
            found.add(relative[: len(relative) - len(file)] + stem)
    return found


def name_of(address):
    last = address.rsplit("/", 1)[-1]
    stem, dot, _ = last.rpartition(".")
    return stem if dot and stem else last


def identifier_of(address):
    text = address
    if text.startswith(PACKAGE_PREFIX):
        text = "OVCore/" + text[len(PACKAGE_PREFIX):]
    parts = text.split("/")
    if len(parts) > 2 and parts[0] in ("OVCore", "Packages") and parts[2] == "Runtime":
        del parts[2]
    pieces = re.split(r"[^A-Za-z0-9]+", "/".join(parts))
    joined = "".join(piece[:1].upper() + piece[1:] for piece in pieces if piece)
    if not joined or joined[0].isdigit():
        joined = "_" + joined
    return joined


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    output, roots = sys.argv[1], sys.argv[2:]
    rows = []
    seen = {}
    for address in addresses(roots):
        identifier = identifier_of(address)
        if identifier in seen:
            sys.exit(f"address_table.py: '{address}' and '{seen[identifier]}' give the one "
                     f"identifier {identifier}; rename one of them")
        seen[identifier] = address
        rows.append((identifier, address, name_of(address)))

    lines = [
        "// Made by the build from the content folders; do not edit.",
        "#pragma once",
        "",
        "#include <map>",
        "#include <string>",
        "#include <string_view>",
        "",
        "namespace App::Data {",
        "",
        "// The address of every asset, and the short name of each, in ascending order of the",
        "// addresses without regard to letter case.",
        "class Constants {",
        "public:",
        "    Constants() = delete;",
        "",
        "    class AAS {",
        "    public:",
        f"        static constexpr int kCount = {len(rows)};",
        "",
        "        struct Addresses {",
    ]
    lines += [f"            static constexpr std::string_view {i} = {literal(a)};" for i, a, _ in rows]
    lines += ["        };", "", "        struct Names {"]
    lines += [f"            static constexpr std::string_view {i} = {literal(n)};" for i, _, n in rows]
    lines += [
        "        };",
        "",
        "        // Address to name; made at the first call.",
        "        static const std::map<std::string, std::string>& AddressToName() {",
        "            static const std::map<std::string, std::string> table{",
    ]
    lines += [f"                {{std::string(Addresses::{i}), std::string(Names::{i})}},"
              for i, _, _ in rows]
    lines += ["            };", "            return table;", "        }", "    };", "};", "",
              "}  // namespace App::Data", ""]

    os.makedirs(os.path.dirname(output), exist_ok=True)
    text = "\n".join(lines)
    try:
        with open(output, encoding="utf-8") as existing:
            if existing.read() == text:
                return
    except OSError:
        pass
    with open(output, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()

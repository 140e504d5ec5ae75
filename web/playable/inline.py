#!/usr/bin/env python3
"""Writes the playable ad: one HTML file holding the program, its wasm, its packed assets and the icon.

usage: inline.py --build DIR --template FILE --assets DIR --icon PNG --out FILE

DIR holds the linked index.js, index.wasm and index.data. Each is gzipped and written into the page as base64,
which the page decodes itself, so that it asks nothing of the network. The store address is the rate-us
prompt's: its `storePageUrl` followed by the application identifier from the boot scene.
"""
import argparse
import base64
import gzip
import json
import sys
import urllib.parse
from pathlib import Path

# An ad network's limit for one playable file.
SIZE_LIMIT = 5 * 1024 * 1024


def components(node, kind):
    """Every component of type `kind` in a scene or prefab tree."""
    if isinstance(node, dict):
        if node.get("type") == kind:
            yield node
        for value in node.values():
            yield from components(value, kind)
    elif isinstance(node, list):
        for value in node:
            yield from components(value, kind)


def only(found, what, source):
    if len(found) != 1:
        raise SystemExit(f"inline: {source} has {len(found)} {what}, not one")
    return found[0]


def store_address(assets):
    boot_file = assets / "scenes/Boot.json"
    boot = json.loads(boot_file.read_text(encoding="utf-8"))
    rate_us = only(list(components(boot, "RateUsManager")), "RateUsManager components", boot_file)
    settings = only(list(components(boot, "MyPlayerSettings")), "MyPlayerSettings components", boot_file)
    address = rate_us["storePageUrl"] + urllib.parse.quote(settings["applicationIdentifier"], safe="")
    if not address.startswith("https://"):
        raise SystemExit(f"inline: the store address {address!r} from {boot_file} is not an https address")
    return address


def packed(path):
    return base64.b64encode(gzip.compress(path.read_bytes(), compresslevel=9, mtime=0)).decode("ascii")


def main():
    parser = argparse.ArgumentParser(description="Writes the playable ad as one HTML file.")
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--template", type=Path, required=True)
    parser.add_argument("--assets", type=Path, required=True)
    parser.add_argument("--icon", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()

    values = {
        # A script's text: no "</" may end it early.
        "STORE_URL": json.dumps(store_address(args.assets)).replace("</", "<\\/"),
        "ICON": base64.b64encode(args.icon.read_bytes()).decode("ascii"),
        "PROGRAM": packed(args.build / "index.js"),
        "WASM": packed(args.build / "index.wasm"),
        "DATA": packed(args.build / "index.data"),
    }
    page = args.template.read_text(encoding="utf-8")
    for name, value in values.items():
        marker = "{{" + name + "}}"
        if marker not in page:
            raise SystemExit(f"inline: {args.template} has no {marker}")
        page = page.replace(marker, value)
    args.out.write_text(page, encoding="utf-8")
    size = args.out.stat().st_size
    print(f"inline: {args.out} is {size / 1e6:.2f} MB")
    if size > SIZE_LIMIT:
        args.out.unlink()
        raise SystemExit(f"inline: the playable ad is {size} bytes, over the {SIZE_LIMIT} an ad network takes")


if __name__ == "__main__":
    sys.exit(main())

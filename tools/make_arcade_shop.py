#!/usr/bin/env python3
"""Writes the arcade's shop window from the level shop's window.

The arcade shop shows the same pages, cells, dots, tabs and preview as the level shop
(resources/prebaf/UI/Shop_window.json); only the tabs' components differ: they pay from the arcade's ledger. So the
arcade's window (resources/Arcade/UI/Shop_window.json) is the level's with every tab component, and every call wired
to one, renamed to its arcade form. Change the layout in the level's window, then run this tool.

    tools/make_arcade_shop.py            rewrite the arcade's window
    tools/make_arcade_shop.py --check    only report whether it differs (exit status 1)
"""

import argparse
import json
import pathlib
import sys

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content" / "resources"
SOURCE = CONTENT / "prebaf/UI/Shop_window.json"
TARGET = CONTENT / "Arcade/UI/Shop_window.json"
RENAMES = {
    "UIShopChar": "ArcadeUIShopChar",
    "UIShopFace": "ArcadeUIShopFace",
    "UIShopRiffle": "ArcadeUIShopRiffle",
}


def rename(node):
    if isinstance(node, dict):
        return {
            key: (RENAMES.get(value, value) if key in ("type", "component") and isinstance(value, str) else rename(value))
            for key, value in node.items()
        }
    if isinstance(node, list):
        return [rename(item) for item in node]
    return node


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report whether the arcade window differs")
    args = parser.parse_args()
    window = rename(json.loads(SOURCE.read_text(encoding="utf-8")))
    text = json.dumps(window, indent=1, ensure_ascii=False) + "\n"
    current = TARGET.read_text(encoding="utf-8") if TARGET.exists() else None
    if args.check:
        if current != text:
            print(f"{TARGET.relative_to(CONTENT.parent)} differs from the level shop's window")
            return 1
        return 0
    if current != text:
        TARGET.parent.mkdir(parents=True, exist_ok=True)
        TARGET.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())

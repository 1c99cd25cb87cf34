#!/usr/bin/env python3
"""Keeps the shared frame of the rifle level scenes in step with content/scenes/level_1.json.

Every rifle level scene carries the same frame: sound, music, ads, rifle tables, mesh store, camera rig with the
hero, the hero's hit points, the level canvas, the wanted-poster preview and the head-shot effect. What makes a
level its own is authored by hand in its scene file: the "GameController" root (its tuning; the hero's skin
lists on it come from level_1 too, so a hat bought in one level is worn in all) and every root that is not part of
the frame ("Level_stuff" with the opponents, points and bystanders, "Waves", ground and props).

    tools/sync_level_frame.py            rewrite every other rifle scene with level_1's frame
    tools/sync_level_frame.py --check    only report scenes whose frame differs (exit status 1)

A scene file may hold its own roots only; the frame is filled in. The scene's own roots keep their order and go
where level_1 has "Level_stuff"; the output is formatted like the checked-in scenes (JSON, one-space indent).
"""

import argparse
import json
import pathlib
import sys

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"
SOURCE = "scenes/level_1.json"
FRAME = [
    "Sound",
    "soundBack",
    "Ads",
    "RifleTables",
    "MeshConteiner",
    "CameraRig",
    "targetForShot",
    "UI",
    "TargetForWindows",
    "HatConteiner",
    "HeadShotEffect",
]
# Fields of the level controller that every rifle level shares with level_1.
CONTROLLER_FRAME = ["allHeroHadMaterial", "allHeroCloathText"]


def read(path):
    try:
        with open(path, encoding="utf-8") as stream:
            return json.load(stream)
    except (OSError, ValueError) as problem:
        sys.exit(f"{path}: {problem}")


def text(document):
    return json.dumps(document, indent=1, ensure_ascii=False) + "\n"


# Gun and first-person levels (Bonus, Gatling, Cannon, Pistol) carry a rig and canvas of their own.
OWN_FRAME_TYPES = {1, 2, 3, 4}


def rifle_scene_files():
    """Scene files of the build list that hold a rifle level's controller, the source excepted, each once."""
    seen = []
    for entry in read(CONTENT / "build.json")["scenes"]:
        file = entry["file"]
        if file == SOURCE or file in seen:
            continue
        roots = read(CONTENT / file)["objects"]
        controllers = [root for root in roots if root.get("name") == "GameController"]
        kinds = {component.get("gameType", 0) for root in controllers for component in root.get("components", [])}
        if controllers and not kinds & OWN_FRAME_TYPES:
            seen.append(file)
    return seen


def controller_component(root):
    for component in root.get("components", []):
        if component.get("type") == "GameController":
            return component
    return None


def with_controller_frame(source_roots, controller):
    source = next((root for root in source_roots if root.get("name") == "GameController"), None)
    shared = controller_component(source) if source else None
    own = controller_component(controller)
    if shared is None or own is None:
        raise ValueError("needs a GameController component on its GameController root")
    for field in CONTROLLER_FRAME:
        if field in shared:
            own[field] = shared[field]
        else:
            own.pop(field, None)
    return controller


def with_frame(source_roots, scene_roots):
    frame = {root["name"]: root for root in source_roots if root["name"] in FRAME}
    missing = [name for name in FRAME if name not in frame]
    if missing:
        sys.exit(f"{SOURCE} lacks the frame roots {missing}")
    own = [root for root in scene_roots if root.get("name") not in FRAME]
    controller = [root for root in own if root.get("name") == "GameController"]
    if len(controller) != 1:
        raise ValueError("needs exactly one GameController root")
    rest = [root for root in own if root.get("name") != "GameController"]
    result = []
    for root in source_roots:
        name = root["name"]
        if name == "GameController":
            result.append(with_controller_frame(source_roots, controller[0]))
        elif name in frame:
            result.append(frame[name])
        elif name == "Level_stuff":
            result.extend(rest)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="report differing scenes, change nothing")
    parser.add_argument("files", nargs="*", help="scene files relative to content/ (default: the build list's)")
    options = parser.parse_args()
    source_roots = read(CONTENT / SOURCE)["objects"]
    differing = []
    for file in options.files or rifle_scene_files():
        path = CONTENT / file
        document = read(path)
        try:
            rebuilt = {"objects": with_frame(source_roots, document["objects"])}
        except ValueError as problem:
            sys.exit(f"{file}: {problem}")
        if text(rebuilt) == path.read_text(encoding="utf-8"):
            continue
        differing.append(file)
        if not options.check:
            path.write_text(text(rebuilt), encoding="utf-8")
    for file in differing:
        print(("differs: " if options.check else "rewritten: ") + file)
    return 1 if options.check and differing else 0


if __name__ == "__main__":
    sys.exit(main())

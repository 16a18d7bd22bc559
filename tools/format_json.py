#!/usr/bin/env python3
"""Rewrites scene, template and controller files in the house style: two-space indents, and any
array or object that fits on one line (up to 100 columns) kept on one line.

    tools/format_json.py assets/scenes/main.json [more files...]
"""
import json
import sys

WIDTH = 100


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def render(value, indent):
    flat = compact(value)
    if not isinstance(value, (dict, list)) or len(flat) + indent <= WIDTH:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + render(item, indent + 2) for item in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(key) + ": " + render(item, indent + 2) for key, item in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main(paths):
    for path in paths:
        with open(path, encoding="utf-8") as source:
            value = json.load(source)
        with open(path, "w", encoding="utf-8") as target:
            target.write(render(value, 0) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])

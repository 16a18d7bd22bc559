#!/usr/bin/env python3
"""Writes the meshes of the track elements that no primitive fits:

    assets/meshes/level/glass_pane.obj   the breakable glass panel's pane, 7.9 x 2.0 x 0.04 m,
                                         centred, with its faces mapped 0..1 for the crack maps

    tools/make_track_meshes.py   (from the repository root)
"""

WIDTH, HEIGHT, THICKNESS = 7.9, 2.0, 0.04


def box(path, comment, sx, sy, sz):
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    # Each face: its normal and four corners, counter-clockwise seen from outside.
    faces = [
        ((0, 0, -1), [(-hx, -hy, -hz), (-hx, hy, -hz), (hx, hy, -hz), (hx, -hy, -hz)]),
        ((0, 0, 1), [(hx, -hy, hz), (hx, hy, hz), (-hx, hy, hz), (-hx, -hy, hz)]),
        ((-1, 0, 0), [(-hx, -hy, hz), (-hx, hy, hz), (-hx, hy, -hz), (-hx, -hy, -hz)]),
        ((1, 0, 0), [(hx, -hy, -hz), (hx, hy, -hz), (hx, hy, hz), (hx, -hy, hz)]),
        ((0, 1, 0), [(-hx, hy, -hz), (-hx, hy, hz), (hx, hy, hz), (hx, hy, -hz)]),
        ((0, -1, 0), [(-hx, -hy, hz), (-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz)]),
    ]
    lines = ["# " + comment + " (tools/make_track_meshes.py)"]
    for _, corners in faces:
        for x, y, z in corners:
            lines.append(f"v {x:.6f} {y:.6f} {z:.6f}")
    for _, corners in faces:
        for x, y, _z in corners:
            lines.append(f"vt {x / sx + 0.5:.6f} {y / sy + 0.5:.6f}")
    for normal, _ in faces:
        lines.append("vn {} {} {}".format(*normal))
    for face in range(len(faces)):
        a, b, c, d = (face * 4 + i + 1 for i in range(4))
        n = face + 1
        lines.append(f"f {a}/{a}/{n} {b}/{b}/{n} {c}/{c}/{n}")
        lines.append(f"f {a}/{a}/{n} {c}/{c}/{n} {d}/{d}/{n}")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    box("assets/meshes/level/glass_pane.obj",
        f"The breakable glass panel's pane, {WIDTH} x {HEIGHT} x {THICKNESS} m",
        WIDTH, HEIGHT, THICKNESS)

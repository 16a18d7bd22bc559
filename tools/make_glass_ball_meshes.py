#!/usr/bin/env python3
"""Writes the meshes of the glass ball's insides, and its pre-broken copy with the pieces' meshes:

  assets/meshes/inner_shell.obj            the closed sphere of triangles that holds the coloured
                                           balls (a hollow mesh collider, never drawn)
  assets/meshes/broken_glass/piece_NN.obj  the pieces of the broken glass, each centred on its own
                                           centroid
  assets/templates/ball/broken_glass.json  the pre-broken copy: the pieces in place, frozen until
                                           it is shown, and the crack overlay that flashes then

Sizes are those of the intact glass, the engine's "Sphere" mesh of radius 0.5: scale the objects
with the glass ball. Run it by hand when the look of the pieces changes; the files are kept in git.

    tools/make_glass_ball_meshes.py [--pieces 32] [--seed 7]

The pieces are the cells of a Voronoi partition of the sphere around seed points spread evenly
with a little randomness, so each one is a convex spherical polygon: their convex hulls (the
pieces' colliders) stay inside their own cells and do not overlap at the start.
"""
import argparse
import math
import pathlib
import random
import sys

OUTER = 0.5  # the intact glass's radius
THICKNESS = 0.025
INNER = OUTER - THICKNESS
SHELL = 0.44  # the inner shell: a ball pressed into it still stays inside the glass
GAP = 0.97  # each piece shrunk about its centroid, so that neighbours start apart
SUBDIVISIONS = 3  # of each edge of a piece's surface, for a round look


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    length = math.sqrt(dot(a, a))
    return scale(a, 1.0 / length)


def seeds(count, rng):
    """Fibonacci points with a jitter: even cover, no two cells alike, no four seeds on a circle."""
    points = []
    golden = math.pi * (3.0 - math.sqrt(5.0))
    for i in range(count):
        y = 1.0 - 2.0 * (i + 0.5) / count
        r = math.sqrt(1.0 - y * y)
        a = golden * i
        p = (math.cos(a) * r, y, math.sin(a) * r)
        jitter = (rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1))
        points.append(normalize(add(p, scale(jitter, 0.18 / math.sqrt(count)))))
    return points


def hull_faces(points):
    """The triangles of the convex hull, outward, by testing every triple (a few dozen points)."""
    faces = []
    n = len(points)
    for i in range(n):
        for j in range(i + 1, n):
            for k in range(j + 1, n):
                normal = cross(sub(points[j], points[i]), sub(points[k], points[i]))
                if dot(normal, points[i]) < 0:
                    normal = scale(normal, -1.0)
                if all(dot(sub(points[m], points[i]), normal) <= 1e-9
                       for m in range(n) if m not in (i, j, k)):
                    faces.append(((i, j, k), normalize(normal)))
    return faces


def cells(points):
    """Each seed's Voronoi cell: the circumcentres of its hull triangles, counter-clockwise seen
    from outside."""
    corners = [[] for _ in points]
    for (i, j, k), centre in hull_faces(points):
        for s in (i, j, k):
            corners[s].append(centre)
    result = []
    for s, seed in enumerate(points):
        helper = (1.0, 0.0, 0.0) if abs(seed[0]) < 0.9 else (0.0, 1.0, 0.0)
        u = normalize(cross(helper, seed))
        v = cross(seed, u)
        result.append(sorted(corners[s], key=lambda c: math.atan2(dot(c, v), dot(c, u))))
    return result


class Obj:
    """An OBJ mesh: positions shared between faces, a normal per face corner."""

    def __init__(self):
        self.positions = []
        self.index = {}
        self.normals = []
        self.faces = []

    def position(self, p):
        key = tuple(round(c, 6) for c in p)
        if key not in self.index:
            self.positions.append(p)
            self.index[key] = len(self.positions)
        return self.index[key]

    def normal(self, n):
        self.normals.append(n)
        return len(self.normals)

    def triangle(self, points, normals=None):
        if normals is None:
            self.faces.append([(self.position(p), None) for p in points])
        else:
            self.faces.append([(self.position(p), self.normal(n)) for p, n in zip(points, normals)])

    def text(self, header):
        lines = ["# " + header]
        lines += ["v %.6f %.6f %.6f" % p for p in self.positions]
        lines += ["vn %.6f %.6f %.6f" % n for n in self.normals]
        lines += ["f " + " ".join(str(p) if n is None else "%d//%d" % (p, n) for p, n in face)
                  for face in self.faces]
        return "\n".join(lines) + "\n"


def piece(seed, corners):
    """A curved slab of glass over one cell, as (triangles, normals) in world coordinates."""
    triangles = []
    k = SUBDIVISIONS
    m = len(corners)

    def on_sphere(a, b, c, wa, wb, wc):
        return normalize(add(add(scale(a, wa), scale(b, wb)), scale(c, wc)))

    for e in range(m):
        a, b = corners[e], corners[(e + 1) % m]
        # The fan triangle (seed, a, b) on a grid of k steps per side.
        grid = {}
        for i in range(k + 1):
            for j in range(k + 1 - i):
                grid[(i, j)] = on_sphere(seed, a, b, (k - i - j) / k, i / k, j / k)
        small = []
        for i in range(k):
            for j in range(k - i):
                small.append((grid[(i, j)], grid[(i + 1, j)], grid[(i, j + 1)]))
                if i + j < k - 1:
                    small.append((grid[(i + 1, j)], grid[(i + 1, j + 1)], grid[(i, j + 1)]))
        for p, q, r in small:
            triangles.append(([scale(p, OUTER), scale(q, OUTER), scale(r, OUTER)], [p, q, r]))
            back = [scale(p, -1.0), scale(r, -1.0), scale(q, -1.0)]
            triangles.append(([scale(p, INNER), scale(r, INNER), scale(q, INNER)], back))
        # The broken edge along a-b, from the outer to the inner surface.
        edge = [grid[(k - j, j)] for j in range(k + 1)]
        for t in range(k):
            p, q = edge[t], edge[t + 1]
            quad = [scale(p, OUTER), scale(p, INNER), scale(q, INNER), scale(q, OUTER)]
            normal = normalize(cross(sub(quad[1], quad[0]), sub(quad[3], quad[0])))
            if dot(normal, sub(p, seed)) < 0:
                normal = scale(normal, -1.0)
                quad.reverse()
            triangles.append(([quad[0], quad[1], quad[2]], [normal] * 3))
            triangles.append(([quad[0], quad[2], quad[3]], [normal] * 3))
    return triangles


def write_piece(path, triangles):
    unique = {tuple(round(c, 6) for c in p): p for tri, _ in triangles for p in tri}
    centroid = scale(
        (sum(p[0] for p in unique.values()), sum(p[1] for p in unique.values()),
         sum(p[2] for p in unique.values())), 1.0 / len(unique))
    mesh = Obj()
    for points, normals in triangles:
        mesh.triangle([scale(sub(p, centroid), GAP) for p in points], normals)
    path.write_text(mesh.text("A piece of the broken glass ball, centred on its centroid "
                              "(tools/make_glass_ball_meshes.py)"))
    return centroid


def piece_object(name, mesh, centroid):
    # Kinematic with its collider off until the copy is shown: ShatteredGlassPiece lets it go.
    # Shards meet the road but neither each other nor the coloured balls.
    return {
        "name": name,
        "layer": "Shards",
        "position": [round(c, 5) for c in centroid],
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 0.04, "angularDrag": 0.5,
                                             "isKinematic": True}},
            {"type": "MeshCollider", "enabled": False,
             "fields": {"mesh": mesh, "convex": True,
                        "material": {"dynamicFriction": 0.4, "staticFriction": 0.4,
                                     "bounciness": 0.2}}},
            {"type": "MeshRenderer", "fields": {"mesh": mesh,
                                                "material": "materials/glass_shard.json",
                                                "castShadows": False}},
            {"type": "ShatteredGlassPiece"},
        ],
    }


def broken_glass(pieces):
    crack = {
        "name": "Crack",
        "scale": [1.01, 1.01, 1.01],
        "components": [{"type": "MeshRenderer",
                        "fields": {"mesh": "Sphere", "material": "materials/glass_crack_burst.json",
                                   "castShadows": False}}],
    }
    return {"object": {
        "name": "Broken Glass",
        "active": False,
        "components": [{"type": "DestructibleBall", "fields": {"goCrack": "Broken Glass/Crack"}}],
        "children": [crack] + pieces,
    }}


def house_style(value):
    """The layout of tools/format_json.py, which the scene and template files follow."""
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
    import format_json

    return format_json.render(value, 0)


def icosphere(radius, levels):
    t = (1.0 + math.sqrt(5.0)) / 2.0
    v = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t),
         (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    f = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
         (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9),
         (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    v = [normalize(p) for p in v]
    for _ in range(levels):
        middles = {}

        def middle(a, b):
            key = (min(a, b), max(a, b))
            if key not in middles:
                v.append(normalize(scale(add(v[a], v[b]), 0.5)))
                middles[key] = len(v) - 1
            return middles[key]

        nxt = []
        for a, b, c in f:
            ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
            nxt += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        f = nxt
    # Only a collider reads it: positions and faces are all it needs.
    mesh = Obj()
    for a, b, c in f:
        mesh.triangle([scale(v[a], radius), scale(v[b], radius), scale(v[c], radius)])
    return mesh


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--pieces", type=int, default=32)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    root = pathlib.Path(__file__).resolve().parent.parent / "assets" / "meshes"
    folder = root / "broken_glass"
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("piece_*.obj"):
        old.unlink()

    points = seeds(args.pieces, random.Random(args.seed))
    pieces = []
    for number, (seed, corners) in enumerate(zip(points, cells(points))):
        mesh = "meshes/broken_glass/piece_%02d.obj" % number
        centroid = write_piece(root.parent / mesh, piece(seed, corners))
        pieces.append(piece_object("Piece %02d" % number, mesh, centroid))
    template = root.parent / "templates" / "ball" / "broken_glass.json"
    template.parent.mkdir(parents=True, exist_ok=True)
    template.write_text(house_style(broken_glass(pieces)) + "\n")

    (root / "inner_shell.obj").write_text(icosphere(SHELL, 3).text(
        "The glass ball's inner shell, radius %.2f (tools/make_glass_ball_meshes.py)" % SHELL))


if __name__ == "__main__":
    main()

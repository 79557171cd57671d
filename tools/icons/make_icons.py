#!/usr/bin/env python3
"""Draws the sixteen icons of Tavrelin's editor and writes them to Resources/ as PNG files.

Every icon is black on a transparent background: the editor tints the icons by button
state, so only their alpha counts. Shapes are laid out on a 64-unit grid and rasterised by
supersampling, which gives antialiased edges without any imaging library. Strokes are
thick enough to stay legible when the editor shrinks an icon to 12-14 pixels.

Run from anywhere: python3 tools/icons/make_icons.py [output folder]
The output is deterministic, so re-running it leaves unchanged files byte-identical.
"""

import math
import os
import struct
import sys
import zlib

GRID = 64.0
SUBSAMPLES = 5  # per axis: 25 samples per pixel, 26 levels of alpha


# ---------------------------------------------------------------------------------------------
# Shapes. Each knows its bounding box (in grid units) and whether a point lies inside it.

class Capsule:
    """A thick line segment with round ends; chained capsules give rounded joins."""

    def __init__(self, x1, y1, x2, y2, width):
        self.a, self.b, self.r = (x1, y1), (x2, y2), width / 2.0
        self.box = (min(x1, x2) - self.r, min(y1, y2) - self.r,
                    max(x1, x2) + self.r, max(y1, y2) + self.r)

    def contains(self, x, y):
        (ax, ay), (bx, by) = self.a, self.b
        dx, dy = bx - ax, by - ay
        lengthSquared = dx * dx + dy * dy
        t = 0.0 if lengthSquared == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / lengthSquared))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= self.r * self.r


class Arc:
    """A ring segment. Angles are in degrees, counter-clockwise from 3 o'clock as seen on screen."""

    def __init__(self, cx, cy, radius, width, startDegrees=0.0, endDegrees=360.0):
        self.c, self.inner, self.outer = (cx, cy), radius - width / 2.0, radius + width / 2.0
        self.start, self.sweep = startDegrees % 360.0, endDegrees - startDegrees
        self.box = (cx - self.outer, cy - self.outer, cx + self.outer, cy + self.outer)

    def contains(self, x, y):
        dx, dy = x - self.c[0], self.c[1] - y
        distanceSquared = dx * dx + dy * dy
        if not self.inner * self.inner <= distanceSquared <= self.outer * self.outer:
            return False
        if self.sweep >= 360.0:
            return True
        return (math.degrees(math.atan2(dy, dx)) - self.start) % 360.0 <= self.sweep


def roundCappedArc(cx, cy, radius, width, startDegrees, endDegrees):
    """An arc with round ends, so open strokes look the same as the chevrons."""
    ends = [Capsule(cx + radius * math.cos(math.radians(a)), cy - radius * math.sin(math.radians(a)),
                    cx + radius * math.cos(math.radians(a)), cy - radius * math.sin(math.radians(a)), width)
            for a in (startDegrees, endDegrees)]
    return [Arc(cx, cy, radius, width, startDegrees, endDegrees)] + ends


class Ellipse:
    def __init__(self, cx, cy, rx, ry, rotationDegrees=0.0):
        self.c, self.rx, self.ry = (cx, cy), rx, ry
        self.cos, self.sin = math.cos(math.radians(rotationDegrees)), math.sin(math.radians(rotationDegrees))
        reach = max(rx, ry)
        self.box = (cx - reach, cy - reach, cx + reach, cy + reach)

    def contains(self, x, y):
        dx, dy = x - self.c[0], y - self.c[1]
        u, v = dx * self.cos + dy * self.sin, -dx * self.sin + dy * self.cos
        return (u / self.rx) ** 2 + (v / self.ry) ** 2 <= 1.0


class Polygon:
    """A filled polygon (even-odd rule)."""

    def __init__(self, *points):
        self.points = points
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    def contains(self, x, y):
        inside = False
        previous = self.points[-1]
        for current in self.points:
            if (current[1] > y) != (previous[1] > y):
                crossing = previous[0] + (y - previous[1]) * (current[0] - previous[0]) / (current[1] - previous[1])
                if x < crossing:
                    inside = not inside
            previous = current
        return inside


class Frame:
    """A square-cornered rectangular outline of the given thickness, drawn inside the rectangle."""

    def __init__(self, x1, y1, x2, y2, thickness):
        self.box, self.t = (x1, y1, x2, y2), thickness

    def contains(self, x, y):
        x1, y1, x2, y2 = self.box
        if not (x1 <= x <= x2 and y1 <= y <= y2):
            return False
        t = self.t
        return not (x1 + t < x < x2 - t and y1 + t < y < y2 - t)


def polyline(points, width):
    return [Capsule(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]


def closedPolyline(points, width):
    return polyline(list(points) + [points[0]], width)


# ---------------------------------------------------------------------------------------------
# The icons, on the 64-unit grid.

STROKE = 7.0


def chevron(direction, centreY=32.0):
    """A chevron pointing in the given direction, 36 units across and 18 deep."""
    points = {
        "down": [(14, centreY - 9), (32, centreY + 9), (50, centreY - 9)],
        "up": [(14, centreY + 9), (32, centreY - 9), (50, centreY + 9)],
        "left": [(41, 14), (23, 32), (41, 50)],
        "right": [(23, 14), (41, 32), (23, 50)],
    }[direction]
    return polyline(points, 8.0)


def checkbox():
    return [Frame(6, 6, 58, 58, STROKE)] + [Capsule(18, 18, 46, 46, STROKE), Capsule(46, 18, 18, 46, STROKE)]


def control():
    cx, cy = 32.0, 32.0
    shapes = [Arc(cx, cy, 15.0, 5.5), Capsule(cx, cy, cx - 8.5, cy - 8.5, 5.5)]
    # Tick marks every 30 degrees round the dial, leaving the bottom open as on a real knob.
    for step in range(12):
        angle = math.radians(90 + 30 * step)
        if math.sin(angle) < -0.6:
            continue
        c, s = math.cos(angle), -math.sin(angle)
        shapes.append(Capsule(cx + 24 * c, cy + 24 * s, cx + 28.5 * c, cy + 28.5 * s, 4.0))
    return shapes


def decreasingConcaveDown():
    return roundCappedArc(12, 52, 40, STROKE, 0, 90)


def increasingConcaveDown():
    return roundCappedArc(52, 52, 40, STROKE, 90, 180)


def downDoubleArrow():
    return chevron("down", 22.0) + chevron("down", 42.0)


def funnel():
    return [Polygon((8, 10), (56, 10), (37, 33), (37, 54), (27, 54), (27, 33))]


def information():
    return [Arc(32, 32, 25, 6.0), Ellipse(32, 19.5, 4.2, 4.2), Capsule(32, 29, 32, 45, 7.0)]


def keyboard():
    shapes = [Frame(5, 10, 59, 54, 5.0)]
    # Three white keys separated by two lines; the black keys sit over those lines.
    for x in (23.0, 41.0):
        shapes.append(Capsule(x, 12, x, 52, 3.5))
        shapes.append(Polygon((x - 5.5, 12), (x + 5.5, 12), (x + 5.5, 36), (x - 5.5, 36)))
    return shapes


def power():
    return roundCappedArc(32, 35, 20, STROKE, 125, 415) + [Capsule(32, 8, 32, 30, STROKE)]


def quarternote():
    return [Ellipse(26, 47, 11, 7.5, -25), Capsule(35.2, 44, 35.2, 8, 5.0)]


def reset():
    # An undo arrow: a thick stroke rising from the lower right, over the top, and ending in a
    # head that points left.
    cx, cy, radius = 34.0, 36.0, 17.0
    head = Polygon((cx - 2, cy - radius - 13), (cx - 2, cy - radius + 13), (cx - 19, cy - radius))
    return roundCappedArc(cx, cy, radius, 8.0, -60, 90) + [head]


def shape():
    return closedPolyline([(32, 8), (56, 32), (32, 56), (8, 32)], STROKE)


# file name, pixel size, palette-based, shapes
ICONS = [
    ("checkbox.png", 240, False, checkbox),
    ("control.png", 64, False, control),
    ("decreasingConcaveDown.png", 64, False, decreasingConcaveDown),
    ("downArrow.png", 64, False, lambda: chevron("down")),
    ("downDoubleArrow.png", 64, False, downDoubleArrow),
    ("filter.png", 64, False, funnel),
    ("increasingConcaveDown.png", 64, True, increasingConcaveDown),
    ("information.png", 64, False, information),
    ("keyboard.png", 64, False, keyboard),
    ("leftArrow.png", 64, False, lambda: chevron("left")),
    ("power.png", 64, False, power),
    ("quarternote.png", 64, True, quarternote),
    ("reset.png", 64, False, reset),
    ("rightArrow.png", 64, False, lambda: chevron("right")),
    ("shape.png", 64, False, shape),
    ("upArrow.png", 64, False, lambda: chevron("up")),
]


# ---------------------------------------------------------------------------------------------
# Rasterising and PNG encoding.

def coverage(shapes, size):
    """Returns rows of per-pixel coverage counts, 0 to SUBSAMPLES squared."""
    scale = GRID / size
    offsets = [(i + 0.5) / SUBSAMPLES for i in range(SUBSAMPLES)]
    rows = []
    for py in range(size):
        y0, y1 = py * scale, (py + 1) * scale
        row = []
        for px in range(size):
            x0, x1 = px * scale, (px + 1) * scale
            candidates = [s for s in shapes if s.box[0] <= x1 and s.box[2] >= x0 and s.box[1] <= y1 and s.box[3] >= y0]
            count = 0
            if candidates:
                for oy in offsets:
                    y = (py + oy) * scale
                    for ox in offsets:
                        x = (px + ox) * scale
                        if any(s.contains(x, y) for s in candidates):
                            count += 1
            row.append(count)
        rows.append(row)
    return rows


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)


def encodePng(rows, size, paletted):
    levels = SUBSAMPLES * SUBSAMPLES
    alpha = [round(255 * k / levels) for k in range(levels + 1)]
    if paletted:
        # One black palette entry per alpha level; the coverage count is the palette index.
        raw = b"".join(b"\0" + bytes(row) for row in rows)
        extra = chunk(b"PLTE", bytes(3 * len(alpha))) + chunk(b"tRNS", bytes(alpha))
        colourType = 3
    else:
        raw = b"".join(b"\0" + b"".join(bytes((0, 0, 0, alpha[k])) for k in row) for row in rows)
        extra = b""
        colourType = 6
    header = struct.pack(">IIBBBBB", size, size, 8, colourType, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outputFolder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Resources")
    os.makedirs(outputFolder, exist_ok=True)
    for fileName, size, paletted, draw in ICONS:
        png = encodePng(coverage(draw(), size), size, paletted)
        with open(os.path.join(outputFolder, fileName), "wb") as f:
            f.write(png)
        print(f"{fileName}: {size}x{size}, {len(png)} bytes")


if __name__ == "__main__":
    main()

"""Pictures of a screen compared as the desktop checks compare them.

A picture is (width, height, RGB bytes), read from any file ImageMagick's convert reads (PNG,
or the XWD frame buffer of an Xvfb started with -fbdir). Regions are (x, y, width, height).
"""

import subprocess

# Mean difference per channel (0-255) allowed between the driver's off-screen drawing of a page
# and the same page on a real X server.
MAX_MEAN_DIFFERENCE = 12.0


def read_ppm(data):
    """(width, height, bytes) of a binary PPM (P6, maxval 255)."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[at + 1:]


def pixels(picture_file):
    ppm = subprocess.run(["convert", picture_file, "-alpha", "off", "ppm:-"], check=True, capture_output=True).stdout
    return read_ppm(ppm)


def mean_difference(a, b, region):
    (wa, _, pa), (wb, _, pb) = a, b
    x0, y0, w, h = region
    total = 0
    count = 0
    for y in range(y0, y0 + h, 2):
        ra = (y * wa + x0) * 3
        rb = (y * wb + x0) * 3
        rowa = pa[ra:ra + w * 3]
        rowb = pb[rb:rb + w * 3]
        total += sum(abs(p - q) for p, q in zip(rowa, rowb))
        count += len(rowa)
    return total / max(count, 1)


def black_border(picture):
    """The borders of the screen where the black root shows through (none when covered)."""
    w, h, p = picture
    found = []
    for name, (x, y) in {"top left": (2, 2), "top right": (w - 3, 2), "bottom left": (2, h - 3),
                         "bottom right": (w - 3, h - 3), "right middle": (w - 3, h // 2),
                         "bottom middle": (w // 2, h - 3)}.items():
        at = (y * w + x) * 3
        if p[at:at + 3] == b"\0\0\0":
            found.append(name)
    return found

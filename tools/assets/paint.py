"""Drawing primitives of the Orbilo asset library: palette, shapes, text and the one icon set.

Everything is drawn in design units on a context that the caller has already scaled by 2, so a
shape that is 8 units round here is 16 pixels round in the rendered @2x file.
"""

import math

import cairo

# --- Palette -------------------------------------------------------------------------------------

NIGHT_TOP = "#1f3358"
NIGHT_BOTTOM = "#15203a"
NIGHT_MID = "#1a2947"
PANEL = "#24385f"
PANEL_HOVER = "#2d4674"
PANEL_DEEP = "#1b2b4b"
BORDER = "#3b5488"
BORDER_SOFT = "#30487a"
ORANGE = "#f57e20"
ORANGE_LIP = "#d98200"
ORANGE_LIGHT = "#f48020"
WHITE = "#ffffff"
GREY = "#cccccc"
GREY_DARK = "#666666"
PAPER = "#f7f3ea"
PAPER_CARD = "#fffdf8"
PAPER_EDGE = "#e2d8c4"
PAPER_LINE = "#d3c7b0"
PAPER_BAND = "#efe7d6"
INK = "#444444"
GREEN = "#3bb273"
GREEN_LIP = "#2c8f5b"
RED = "#e5534b"
RED_LIP = "#bf3f38"
AMBER = "#f2b33d"

RADIUS = 8  # the corner radius of every panel and button
LIP = 3  # the darker bottom edge that makes buttons read as pressable

FONT_FAMILY = "Noto Sans CJK SC"


def rgba(color, alpha=1.0):
    """'#rrggbb' -> (r, g, b, a) in 0..1."""
    color = color.lstrip("#")
    r, g, b = (int(color[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    return r, g, b, alpha


def source(ctx, color, alpha=1.0):
    ctx.set_source_rgba(*rgba(color, alpha))


# --- Shapes --------------------------------------------------------------------------------------


def rounded_rect(ctx, x, y, w, h, r=RADIUS, corners=(True, True, True, True)):
    """Adds a rectangle path with rounded corners (top-left, top-right, bottom-right, bottom-left)."""
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    tl, tr, br, bl = (r if c else 0.0 for c in corners)
    ctx.new_sub_path()
    ctx.move_to(x + tl, y)
    ctx.line_to(x + w - tr, y)
    if tr:
        ctx.arc(x + w - tr, y + tr, tr, -math.pi / 2, 0)
    ctx.line_to(x + w, y + h - br)
    if br:
        ctx.arc(x + w - br, y + h - br, br, 0, math.pi / 2)
    ctx.line_to(x + bl, y + h)
    if bl:
        ctx.arc(x + bl, y + h - bl, bl, math.pi / 2, math.pi)
    ctx.line_to(x, y + tl)
    if tl:
        ctx.arc(x + tl, y + tl, tl, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def fill_rounded(ctx, x, y, w, h, color, alpha=1.0, r=RADIUS, corners=(True, True, True, True)):
    rounded_rect(ctx, x, y, w, h, r, corners)
    source(ctx, color, alpha)
    ctx.fill()


def stroke_rounded(ctx, x, y, w, h, color, width, alpha=1.0, r=RADIUS, dash=None):
    """Strokes a rounded rectangle whose outer edge is exactly the given box."""
    half = width / 2.0
    rounded_rect(ctx, x + half, y + half, w - width, h - width, max(0.0, r - half))
    source(ctx, color, alpha)
    ctx.set_line_width(width)
    if dash:
        ctx.set_dash(dash)
    ctx.stroke()
    ctx.set_dash([])


def vertical_gradient(ctx, x, y, w, h, top, bottom, top_alpha=1.0, bottom_alpha=1.0):
    grad = cairo.LinearGradient(0, y, 0, y + h)
    grad.add_color_stop_rgba(0, *rgba(top, top_alpha))
    grad.add_color_stop_rgba(1, *rgba(bottom, bottom_alpha))
    ctx.rectangle(x, y, w, h)
    ctx.set_source(grad)
    ctx.fill()


def circle(ctx, cx, cy, r, color, alpha=1.0):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    source(ctx, color, alpha)
    ctx.fill()


def ring(ctx, cx, cy, r, width, color, alpha=1.0):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    source(ctx, color, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def arc_progress(ctx, cx, cy, r, width, fraction, color, alpha=1.0):
    """A clockwise arc from twelve o'clock covering `fraction` of the circle, with round caps."""
    if fraction <= 0:
        return
    if fraction >= 1:
        ring(ctx, cx, cy, r, width, color, alpha)
        return
    start = -math.pi / 2
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, start, start + 2 * math.pi * fraction)
    source(ctx, color, alpha)
    ctx.set_line_width(width)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)


def hline(ctx, x, y, w, thickness, color, alpha=1.0):
    ctx.rectangle(x, y, w, thickness)
    source(ctx, color, alpha)
    ctx.fill()


# --- Text ----------------------------------------------------------------------------------------


def _font(ctx, size, bold):
    ctx.select_font_face(FONT_FAMILY, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    # Unhinted metrics keep advances exact under the 2x scale, so centred text stays centred.
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    options.set_hint_style(cairo.HINT_STYLE_SLIGHT)
    ctx.set_font_options(options)


def text_width(ctx, text, size, bold=True):
    _font(ctx, size, bold)
    return ctx.text_extents(text).x_advance


def _optical_middle(ctx):
    """Offset from the baseline to the visual middle of a CJK ideograph at the current font."""
    ext = ctx.text_extents("国")
    return ext.y_bearing + ext.height / 2.0


def text(ctx, label, x, cy, size, color, alpha=1.0, bold=True, align="center"):
    """Draws one line of text whose visual middle is at cy; x is the centre, left or right edge."""
    _font(ctx, size, bold)
    advance = ctx.text_extents(label).x_advance
    if align == "center":
        left = x - advance / 2.0
    elif align == "right":
        left = x - advance
    else:
        left = x
    baseline = cy - _optical_middle(ctx)
    source(ctx, color, alpha)
    ctx.move_to(left, baseline)
    ctx.show_text(label)
    ctx.new_path()
    return advance


def vertical_text(ctx, label, cx, top, size, color, alpha=1.0, bold=True, spacing=1.15):
    """Stacks the characters of label one under the other, centred on cx."""
    for i, ch in enumerate(label):
        text(ctx, ch, cx, top + size * spacing * (i + 0.5), size, color, alpha, bold)


# --- Icons ---------------------------------------------------------------------------------------
# One icon style: rounded line drawings on a 24-unit grid, stroke 2.2 grid units, round caps and
# joins; solid shapes only where a line would be too thin to read (play triangles, stars).

ICON_STROKE = 2.2


class _Icon:
    def __init__(self, ctx, x, y, size, color, alpha, stroke):
        self.ctx, self.color, self.alpha = ctx, color, alpha
        self.stroke = stroke if stroke is not None else ICON_STROKE
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(size / 24.0, size / 24.0)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)

    def line(self, *points):
        ctx = self.ctx
        ctx.move_to(*points[0])
        for p in points[1:]:
            ctx.line_to(*p)
        self._stroke()

    def poly(self, *points, fill=True):
        ctx = self.ctx
        ctx.move_to(*points[0])
        for p in points[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        self._fill() if fill else self._stroke()

    def circle(self, cx, cy, r, fill=False):
        self.ctx.new_sub_path()
        self.ctx.arc(cx, cy, r, 0, 2 * math.pi)
        self._fill() if fill else self._stroke()

    def arc(self, cx, cy, r, a0, a1):
        self.ctx.new_sub_path()
        self.ctx.arc(cx, cy, r, math.radians(a0), math.radians(a1))
        self._stroke()

    def rrect(self, x, y, w, h, r, fill=False):
        rounded_rect(self.ctx, x, y, w, h, r)
        self._fill() if fill else self._stroke()

    def _stroke(self):
        source(self.ctx, self.color, self.alpha)
        self.ctx.set_line_width(self.stroke)
        self.ctx.stroke()

    def _fill(self):
        source(self.ctx, self.color, self.alpha)
        self.ctx.fill()

    def done(self):
        self.ctx.restore()


def _chevron(i, direction):
    if direction == "right":
        i.line((9, 5), (16, 12), (9, 19))
    elif direction == "left":
        i.line((15, 5), (8, 12), (15, 19))
    elif direction == "down":
        i.line((5, 9), (12, 16), (19, 9))
    else:
        i.line((5, 15), (12, 8), (19, 15))


def _star(i, filled):
    pts = []
    for k in range(10):
        ang = -math.pi / 2 + k * math.pi / 5
        r = 10.5 if k % 2 == 0 else 4.6
        pts.append((12 + r * math.cos(ang), 12.8 + r * math.sin(ang)))
    i.poly(*pts, fill=filled)


def _draw_icon(i, name):
    if name == "back":
        i.line((20, 12), (5, 12))
        i.line((11, 5.5), (4.5, 12), (11, 18.5))
    elif name in ("chevron-right", "chevron-left", "chevron-down"):
        _chevron(i, name.split("-")[1])
    elif name == "user":
        i.circle(12, 8, 4.2)
        i.arc(12, 22, 8.5, 200, 340)
    elif name == "lock":
        i.rrect(5, 10.5, 14, 10, 2.2)
        i.arc(12, 8.5, 4.3, 180, 360)
        i.line((7.7, 8.5), (7.7, 10.5))
        i.line((16.3, 8.5), (16.3, 10.5))
        i.line((12, 14.4), (12, 16.6))
    elif name == "plus":
        i.line((12, 5), (12, 19))
        i.line((5, 12), (19, 12))
    elif name == "close":
        i.line((6, 6), (18, 18))
        i.line((18, 6), (6, 18))
    elif name == "check":
        i.line((5, 12.5), (10, 17.5), (19, 7.5))
    elif name == "trash":
        i.line((4, 6.5), (20, 6.5))
        i.line((9.5, 6.5), (9.5, 4), (14.5, 4), (14.5, 6.5))
        i.line((6, 6.5), (7, 20), (17, 20), (18, 6.5))
        i.line((10, 10.5), (10, 16.5))
        i.line((14, 10.5), (14, 16.5))
    elif name == "logout":
        i.line((10, 4.5), (5, 4.5), (5, 19.5), (10, 19.5))
        i.line((10, 12), (20, 12))
        i.line((16, 8), (20, 12), (16, 16))
    elif name == "play":
        i.poly((8, 5), (19, 12), (8, 19))
    elif name == "pause":
        i.rrect(6.5, 5, 3.8, 14, 1.2, fill=True)
        i.rrect(13.7, 5, 3.8, 14, 1.2, fill=True)
    elif name == "next":
        i.poly((5.5, 5.5), (15, 12), (5.5, 18.5))
        i.rrect(15.6, 5.5, 3, 13, 1, fill=True)
    elif name == "prev":
        i.poly((18.5, 5.5), (9, 12), (18.5, 18.5))
        i.rrect(5.4, 5.5, 3, 13, 1, fill=True)
    elif name in ("speaker", "speaker-off"):
        i.poly((3.5, 9), (7.5, 9), (12.5, 4.5), (12.5, 19.5), (7.5, 15), (3.5, 15))
        if name == "speaker":
            i.arc(13, 12, 4, -50, 50)
            i.arc(13, 12, 8, -50, 50)
        else:
            i.line((16, 9), (21, 15))
            i.line((21, 9), (16, 15))
    elif name == "download":
        i.line((12, 3.5), (12, 15))
        i.line((7, 10.5), (12, 15.5), (17, 10.5))
        i.line((4.5, 16.5), (4.5, 20), (19.5, 20), (19.5, 16.5))
    elif name == "clock":
        i.circle(12, 12, 8.5)
        i.line((12, 7), (12, 12), (15.5, 14))
    elif name == "hourglass":
        i.line((6.5, 3.5), (17.5, 3.5))
        i.line((6.5, 20.5), (17.5, 20.5))
        i.line((8, 3.5), (8, 6.5), (12, 12), (8, 17.5), (8, 20.5))
        i.line((16, 3.5), (16, 6.5), (12, 12), (16, 17.5), (16, 20.5))
    elif name == "alert":
        i.circle(12, 12, 9)
        i.line((12, 7), (12, 13))
        i.circle(12, 16.8, 1.3, fill=True)
    elif name == "refresh":
        i.arc(12, 12, 7.5, -60, 220)
        i.poly((16.2, 2.8), (20.6, 6.9), (14.6, 8.6))
    elif name == "book":
        i.line((12, 6.5), (12, 20))
        i.poly((12, 6.5), (7.5, 4.5), (3, 5), (3, 18.5), (7.5, 18), (12, 20), fill=False)
        i.poly((12, 6.5), (16.5, 4.5), (21, 5), (21, 18.5), (16.5, 18), (12, 20), fill=False)
    elif name == "notebook":
        i.rrect(5, 3, 14.5, 18, 2.5)
        i.line((9, 3.5), (9, 20.5))
        i.line((12, 8), (16, 8))
        i.line((12, 11.5), (16, 11.5))
        i.line((3.5, 7.5), (6.5, 7.5))
        i.line((3.5, 12), (6.5, 12))
        i.line((3.5, 16.5), (6.5, 16.5))
    elif name == "calendar":
        i.rrect(3.5, 5, 17, 15.5, 2.5)
        i.line((3.5, 10), (20.5, 10))
        i.line((8, 3), (8, 6.5))
        i.line((16, 3), (16, 6.5))
        i.circle(8.5, 14.8, 1.2, fill=True)
        i.circle(12, 14.8, 1.2, fill=True)
        i.circle(15.5, 14.8, 1.2, fill=True)
    elif name == "trophy":
        ctx = i.ctx
        ctx.move_to(7, 3.5)
        ctx.line_to(17, 3.5)
        ctx.line_to(17, 8.5)
        ctx.curve_to(17, 11.8, 14.8, 14, 12, 14)
        ctx.curve_to(9.2, 14, 7, 11.8, 7, 8.5)
        ctx.close_path()
        i._stroke()
        i.line((7, 5.5), (3.8, 5.5), (3.8, 7.5))
        ctx.move_to(3.8, 7.5)
        ctx.curve_to(3.8, 10, 5.5, 11, 7.6, 11)
        i._stroke()
        i.line((17, 5.5), (20.2, 5.5), (20.2, 7.5))
        ctx.move_to(20.2, 7.5)
        ctx.curve_to(20.2, 10, 18.5, 11, 16.4, 11)
        i._stroke()
        i.line((12, 14), (12, 17.5))
        i.rrect(7.5, 17.5, 9, 3.5, 1.2)
    elif name == "eye":
        i.ctx.move_to(2.5, 12)
        i.ctx.curve_to(6, 5.5, 18, 5.5, 21.5, 12)
        i.ctx.curve_to(18, 18.5, 6, 18.5, 2.5, 12)
        i.ctx.close_path()
        i._stroke()
        i.circle(12, 12, 3)
    elif name == "bulb":
        i.ctx.move_to(9, 16.5)
        i.ctx.curve_to(9, 13.5, 5.5, 12.5, 5.5, 9)
        i.ctx.curve_to(5.5, 5, 8.5, 2.8, 12, 2.8)
        i.ctx.curve_to(15.5, 2.8, 18.5, 5, 18.5, 9)
        i.ctx.curve_to(18.5, 12.5, 15, 13.5, 15, 16.5)
        i.ctx.close_path()
        i._stroke()
        i.line((9.5, 20), (14.5, 20))
    elif name == "half":
        i.circle(12, 12, 8.5)
        i.ctx.new_sub_path()
        i.ctx.arc(12, 12, 8.5, -math.pi / 2, math.pi / 2)
        i.ctx.close_path()
        i._fill()
    elif name == "image":
        i.rrect(3, 4.5, 18, 15, 2.5)
        i.circle(8.5, 9.5, 1.8, fill=True)
        i.line((4, 17.5), (10, 12), (14, 15.5), (16.5, 13.5), (20, 16.5))
    elif name == "star":
        _star(i, True)
    elif name == "star-outline":
        _star(i, False)
    elif name == "cloud":
        i.ctx.move_to(7, 18.5)
        i.ctx.curve_to(3.5, 18.5, 2, 16, 2.5, 13.5)
        i.ctx.curve_to(3, 11, 5.5, 10, 7, 10.3)
        i.ctx.curve_to(7.8, 6.5, 10.5, 4.5, 13.5, 4.8)
        i.ctx.curve_to(17, 5, 19.2, 8, 19, 11)
        i.ctx.curve_to(21.5, 11.5, 22.5, 14, 21.8, 16)
        i.ctx.curve_to(21.2, 17.8, 19.5, 18.5, 18, 18.5)
        i.ctx.close_path()
        i._stroke()
    else:
        raise ValueError("unknown icon " + name)


def icon(ctx, name, x, y, size, color=WHITE, alpha=1.0, stroke=None):
    """Draws the named icon in the box (x, y, size, size)."""
    i = _Icon(ctx, x, y, size, color, alpha, stroke)
    _draw_icon(i, name)
    i.done()


# --- Composite pieces ----------------------------------------------------------------------------

BUTTON_STYLES = {
    # face, lip, border, text colour
    "primary": (ORANGE, ORANGE_LIP, None, WHITE),
    "secondary": (PANEL, PANEL_DEEP, BORDER, WHITE),
    "quiet": (PANEL_DEEP, NIGHT_BOTTOM, BORDER_SOFT, GREY),
    "paper": (PAPER_CARD, PAPER_LINE, PAPER_LINE, INK),
    "selected": (ORANGE, ORANGE_LIP, None, WHITE),
    "disabled": ("#3a4660", "#2c3650", None, "#9aa3b5"),
    "good": (GREEN, GREEN_LIP, None, WHITE),
    "bad": (RED, RED_LIP, None, WHITE),
}


def button_face(ctx, x, y, w, h, style, r=RADIUS):
    """The pressable face: a rounded plate on a darker bottom lip. Returns the face height."""
    face, lip, border, _ = BUTTON_STYLES[style]
    fill_rounded(ctx, x, y, w, h, lip, r=r)
    fill_rounded(ctx, x, y, w, h - LIP, face, r=r)
    if border:
        stroke_rounded(ctx, x, y, w, h - LIP, border, 1.5, r=r)
    return h - LIP


def button(ctx, w, h, label, style="primary", icon_name=None, size=22, icon_color=None,
           icon_after=False, icon_size=None, x=0, y=0):
    """A complete button: face, then an optional icon and a label centred together on the face."""
    face_h = button_face(ctx, x, y, w, h, style)
    text_color = BUTTON_STYLES[style][3]
    isz = icon_size or round(size * 1.1)
    gap = 8 if label else 0
    label_w = text_width(ctx, label, size) if label else 0
    total = label_w + ((isz + gap) if icon_name else 0)
    if total > w - 16:
        raise ValueError("button text %r does not fit in %s units" % (label, w))
    left = x + (w - total) / 2.0
    cy = y + face_h / 2.0
    if icon_name and not icon_after:
        icon(ctx, icon_name, left, cy - isz / 2.0, isz, icon_color or text_color)
        left += isz + gap
    if label:
        text(ctx, label, left, cy, size, text_color, align="left")
        left += label_w + gap
    if icon_name and icon_after:
        icon(ctx, icon_name, left, cy - isz / 2.0, isz, icon_color or text_color)


def night_background(ctx, w, h):
    vertical_gradient(ctx, 0, 0, w, h, NIGHT_TOP, NIGHT_BOTTOM)


def _orbit_arc(ctx, cx, cy, r, a0, a1, color):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(-22))
    ctx.scale(1.0, 0.36)
    ctx.new_sub_path()
    ctx.arc(0, 0, r, math.radians(a0), math.radians(a1))
    ctx.restore()
    source(ctx, color)
    ctx.set_line_width(max(1.5, r * 0.11))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)


def logo_mark(ctx, cx, cy, r, planet=ORANGE, shine="#ff9a45", orbit=WHITE):
    """The Orbilo mark: an orange planet in a white orbit, with a small moon riding on it."""
    _orbit_arc(ctx, cx, cy, r, 180, 360, orbit)  # the far half, hidden behind the planet
    circle(ctx, cx, cy, r * 0.62, planet)
    # A lighter disc gives the planet some roundness while staying a flat shape.
    ctx.save()
    ctx.new_sub_path()
    ctx.arc(cx, cy, r * 0.62, 0, 2 * math.pi)
    ctx.clip()
    circle(ctx, cx - r * 0.2, cy - r * 0.2, r * 0.5, shine)
    ctx.restore()
    _orbit_arc(ctx, cx, cy, r, 0, 180, orbit)  # the near half passes in front
    ang = math.radians(-35)
    mx = r * math.cos(ang)
    my = r * 0.36 * math.sin(ang)
    rot = math.radians(-22)
    circle(ctx, cx + mx * math.cos(rot) - my * math.sin(rot), cy + mx * math.sin(rot) + my * math.cos(rot),
           r * 0.16, orbit)


def avatar(ctx, cx, cy, r, disc=PANEL_HOVER, figure=WHITE, figure_alpha=0.85, ring_color=None):
    """A round portrait placeholder: a disc with a friendly head-and-shoulders figure."""
    circle(ctx, cx, cy, r, disc)
    ctx.save()
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.clip()
    circle(ctx, cx, cy - r * 0.2, r * 0.36, figure, figure_alpha)
    ctx.new_sub_path()
    ctx.arc(cx, cy + r * 0.98, r * 0.68, math.pi, 2 * math.pi)
    ctx.close_path()
    source(ctx, figure, figure_alpha)
    ctx.fill()
    ctx.restore()
    if ring_color:
        ring(ctx, cx, cy, r - 1.5, 3, ring_color)

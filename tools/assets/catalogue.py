"""Every graphic asset of Orbilo: its dotted name, design size, frame count and drawing.

Sizes are design units of the 1600 x 900 stage; the renderer draws each asset at twice that size.
`backdrop` tells the gallery what the asset normally sits on ("night" pages, "paper" sheets).
"""

import math

import paint as p

ASSETS = []


class Asset:
    def __init__(self, name, width, height, draw, frames=1, fps=None, backdrop="night", note=""):
        self.name, self.width, self.height, self.draw = name, width, height, draw
        self.frames, self.fps, self.backdrop, self.note = frames, fps, backdrop, note

    @property
    def animated(self):
        return self.frames > 1

    @property
    def group(self):
        parts = self.name.split(".")
        return parts[1] if parts[0] == "material" else parts[0]


def asset(name, width, height, frames=1, fps=None, backdrop="night", note=""):
    def register(fn):
        ASSETS.append(Asset(name, width, height, fn, frames, fps, backdrop, note))
        return fn
    return register


def add(name, width, height, fn, **kw):
    asset(name, width, height, **kw)(fn)


def checked_box(ctx, x, y, s, checked, color=p.WHITE, on_orange=True):
    """A tick box; on an orange face the ticked box is white, elsewhere orange."""
    if checked:
        box, tick = (p.WHITE, p.ORANGE) if on_orange else (p.ORANGE, p.WHITE)
        p.fill_rounded(ctx, x, y, s, s, box, r=s * 0.22)
        p.icon(ctx, "check", x + s * 0.1, y + s * 0.1, s * 0.8, tick, stroke=3.2)
    else:
        p.stroke_rounded(ctx, x, y, s, s, color, 2.2, alpha=0.9, r=s * 0.22)


# === Page backgrounds ============================================================================
# Stretched over whole windows of any shape (and the login one also over the 200-wide side bar of
# the guest home page), so they are plain vertical gradients that survive any aspect ratio.

for _name in ("material.login.background.Background1", "material.signup.background.Background1",
              "material.error.Background", "material.challenge.Background3",
              "material.download.background.Background1", "material.notepad.background.Background2"):
    add(_name, 1600, 900, lambda ctx, w, h: p.night_background(ctx, w, h), note="stretched")

add("material.library.background.Background1", 200, 900, lambda ctx, w, h: p.night_background(ctx, w, h),
    note="side bar")


@asset("material.course.background.Background5", 1400, 725, note="stretched")
def _catalogue_background(ctx, w, h):
    p.vertical_gradient(ctx, 0, 0, w, h, p.NIGHT_MID, p.NIGHT_BOTTOM)


@asset("material.example.background.Background1", 1600, 900, note="stretched")
def _example_background(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.NIGHT_BOTTOM)


# === Logos =======================================================================================


def _wordmark(ctx, x, cy, size):
    return p.text(ctx, "Orbilo", x, cy, size, p.WHITE, align="left")


@asset("material.logo.BigLogo", 440, 180)
def _big_logo(ctx, w, h):
    word = p.text_width(ctx, "Orbilo", 84)
    mark_r = 64
    total = mark_r * 2 + 18 + word
    left = (w - total) / 2
    p.logo_mark(ctx, left + mark_r, 82, mark_r)
    _wordmark(ctx, left + mark_r * 2 + 18, 70, 84)
    p.text(ctx, "快乐学习 · 天天进步", left + mark_r * 2 + 22, 142, 24, p.GREY, bold=False, align="left")


@asset("material.logo.Logo", 180, 70)
def _logo(ctx, w, h):
    word = p.text_width(ctx, "Orbilo", 38)
    mark_r = 27
    total = mark_r * 2 + 8 + word
    left = (w - total) / 2
    p.logo_mark(ctx, left + mark_r, h / 2, mark_r)
    _wordmark(ctx, left + mark_r * 2 + 8, h / 2 - 1, 38)


# === Login, signup, quick login ==================================================================


@asset("material.login.Button1", 160, 150, note="guest side bar: log in")
def _side_login(ctx, w, h):
    face = p.button_face(ctx, 0, 0, w, h, "secondary")
    p.avatar(ctx, w / 2, 52, 34, ring_color=p.ORANGE)
    p.text(ctx, "登录", w / 2, face - 28, 24, p.WHITE)


add("material.login.Button2", 380, 64, lambda ctx, w, h: p.button(ctx, w, h, "登录", size=26))
add("material.signup.Button2", 380, 64, lambda ctx, w, h: p.button(ctx, w, h, "注册", size=26))

for _page in ("login", "signup"):
    add("material.%s.UserIcon" % _page, 28, 28, lambda ctx, w, h: p.icon(ctx, "user", 0, 0, w, p.GREY))
    add("material.%s.LockIcon" % _page, 28, 28, lambda ctx, w, h: p.icon(ctx, "lock", 0, 0, w, p.GREY))

    @asset("material.%s.background.Frame1" % _page, 380, 60, note="text input frame")
    def _input_frame(ctx, w, h):
        p.fill_rounded(ctx, 0, 0, w, h, p.WHITE, alpha=0.06)
        p.stroke_rounded(ctx, 0, 0, w, h, p.BORDER, 2)


@asset("material.login.background.Background2", 1600, 300, note="history band, stretched")
def _history_band(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.WHITE, 0.04)
    p.hline(ctx, 0, 0, w, 1, p.WHITE, 0.10)
    p.hline(ctx, 0, h - 1, w, 1, p.WHITE, 0.10)


@asset("material.login.card.Background", 164, 164)
def _user_card(ctx, w, h):
    p.button_face(ctx, 0, 0, w, h, "secondary")


@asset("material.login.card.Icon", 162, 162, note="drawn at 1,1 over the card")
def _user_card_icon(ctx, w, h):
    p.avatar(ctx, w / 2, (h - p.LIP) / 2, 52, ring_color=p.ORANGE)


@asset("material.login.card.Add", 164, 164)
def _add_card(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h, p.PANEL_DEEP, alpha=0.8)
    p.stroke_rounded(ctx, 0, 0, w, h, p.BORDER, 2, dash=[8, 6])
    p.circle(ctx, w / 2, h / 2, 40, p.ORANGE)
    p.icon(ctx, "plus", w / 2 - 22, h / 2 - 22, 44, p.WHITE, stroke=3)


@asset("material.login.delete.Button", 110, 110, note="drop a card here")
def _delete_target(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h, p.RED, alpha=0.12)
    p.stroke_rounded(ctx, 0, 0, w, h, p.RED, 2, dash=[7, 5])
    p.icon(ctx, "trash", w / 2 - 21, 16, 42, p.RED)
    p.text(ctx, "拖到这里删除", w / 2, 84, 15, p.WHITE, alpha=0.9)


def _back_button(ctx, w, h):
    p.button(ctx, w, h, "返回", "secondary", icon_name="back", size=20, icon_color=p.ORANGE)


for _name in ("material.login.goBack.Button", "material.signup.goBack.Button",
              "material.download.goBack.Button", "material.notepad.goBack.Button",
              "material.theater.back.Button"):
    add(_name, 120, 50, _back_button)

add("material.login.signup.Button", 120, 50,
    lambda ctx, w, h: p.button(ctx, w, h, "注册", "secondary", icon_name="user", size=20,
                               icon_color=p.ORANGE))
add("material.login.logout.Button", 160, 56,
    lambda ctx, w, h: p.button(ctx, w, h, "退出登录", "secondary", icon_name="logout", size=20,
                               icon_color=p.ORANGE))

# === Signed-in side bar ==========================================================================


@asset("material.library.head.Icon1", 100, 100)
def _head(ctx, w, h):
    p.avatar(ctx, w / 2, h / 2, 48, ring_color=p.ORANGE)


add("material.library.myCourse.UpButton", 160, 56,
    lambda ctx, w, h: (p.button_face(ctx, 0, 0, w, h, "secondary"),
                       checked_box(ctx, 22, (h - p.LIP) / 2 - 10, 20, False),
                       p.text(ctx, "我的课程", 54, (h - p.LIP) / 2, 20, p.WHITE, align="left")))
add("material.library.myCourse.CheckedButton", 160, 56,
    lambda ctx, w, h: (p.button_face(ctx, 0, 0, w, h, "primary"),
                       checked_box(ctx, 22, (h - p.LIP) / 2 - 10, 20, True),
                       p.text(ctx, "我的课程", 54, (h - p.LIP) / 2, 20, p.WHITE, align="left")))


@asset("material.library.background.NumberBackground", 40, 24, note="count badge")
def _badge(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h, p.ORANGE, r=h / 2)


def _tall_side_button(label, icon_name):
    def draw(ctx, w, h):
        face = p.button_face(ctx, 0, 0, w, h, "secondary")
        p.icon(ctx, icon_name, w / 2 - 20, 16, 40, p.ORANGE)
        p.text(ctx, label, w / 2, face - 26, 22, p.WHITE)
    return draw


add("material.notepad.open.Button", 160, 110, _tall_side_button("错题本", "notebook"))
add("material.library.download.Download", 160, 110, _tall_side_button("我的下载", "download"))


@asset("material.library.circle.Background", 150, 130, note="behind the study ring")
def _circle_background(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h, p.NIGHT_BOTTOM, alpha=0.78)


@asset("material.library.circle.Circle", 84, 84, frames=41, note="frame n = (n-1)/40 studied")
def _study_ring(ctx, w, h, frame):
    p.ring(ctx, w / 2, h / 2, 37, 6, p.WHITE, 0.18)
    p.arc_progress(ctx, w / 2, h / 2, 37, 6, (frame - 1) / 40.0, p.ORANGE)


@asset("material.update.Circle", 200, 200, frames=40, note="frame n = (n-1)/39 done")
def _update_ring(ctx, w, h, frame):
    p.ring(ctx, w / 2, h / 2, 88, 12, p.WHITE, 0.15)
    p.arc_progress(ctx, w / 2, h / 2, 88, 12, (frame - 1) / 39.0, p.ORANGE)


@asset("material.prompt.Loading", 96, 96, frames=24, fps=24, note="loops, one turn a second")
def _spinner(ctx, w, h, frame):
    cx, cy = w / 2, h / 2
    p.circle(ctx, cx, cy, 46, p.NIGHT_BOTTOM, 0.78)
    p.ring(ctx, cx, cy, 27, 5, p.WHITE, 0.14)
    head = -90 + (frame - 1) * 15.0
    # A comet whose tail fades: short arcs of falling opacity behind the head.
    steps = 16
    for k in range(steps):
        a1 = math.radians(head - k * 7)
        a0 = math.radians(head - (k + 1) * 7 - 0.5)
        ctx.new_sub_path()
        ctx.arc(cx, cy, 27, a0, a1)
        p.source(ctx, p.ORANGE, 1.0 - k / float(steps))
        ctx.set_line_width(5)
        ctx.stroke()
    hx, hy = cx + 27 * math.cos(math.radians(head)), cy + 27 * math.sin(math.radians(head))
    p.circle(ctx, hx, hy, 5.5, p.WHITE)


# === Course catalogue ============================================================================


@asset("material.course.background.Background1", 100, 36, note="course counter")
def _counter(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h, p.PANEL)
    p.stroke_rounded(ctx, 0, 0, w, h, p.BORDER, 1.5)


@asset("material.course.card.NoPicture", 650, 365, note="card until the cover arrives")
def _card_no_picture(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h, p.PANEL)
    p.stroke_rounded(ctx, 0, 0, w, h, p.BORDER_SOFT, 1.5)
    p.logo_mark(ctx, w / 2, 130, 70, planet=p.BORDER, shine="#45609a", orbit="#6f88bd")
    p.text(ctx, "暂无封面", w / 2, 228, 22, p.GREY, alpha=0.7, bold=False)


@asset("material.course.card.Overlay", 650, 90, note="shade behind the card's texts")
def _card_overlay(ctx, w, h):
    p.vertical_gradient(ctx, 0, 0, w, h, p.NIGHT_BOTTOM, p.NIGHT_BOTTOM, 0.0, 0.82)


add("material.course.card.button.Study", 100, 44,
    lambda ctx, w, h: p.button(ctx, w, h, "学习", icon_name="play", size=20, icon_size=18))


@asset("material.course.line.Line1", 1335, 2, note="divider under the counter")
def _course_line1(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.WHITE, 0.14)


@asset("material.course.line.Line2", 2, 24, note="divider on the card")
def _course_line2(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.WHITE, 0.5)


add("material.course.start.Start1", 26, 26, lambda ctx, w, h: p.icon(ctx, "star", 0, 0, w, p.ORANGE))
add("material.course.start.Start2", 26, 26,
    lambda ctx, w, h: p.icon(ctx, "star-outline", 0, 0, w, p.WHITE, 0.6, stroke=1.8))

# === Drop tables =================================================================================


def _drop_box(highlighted):
    # No caret: the notebook stretches the box to 500 wide, which would squash any symbol on it.
    def draw(ctx, w, h):
        face = p.button_face(ctx, 0, 0, w, h, "secondary")
        if highlighted:
            p.fill_rounded(ctx, 0, 0, w, face, p.PANEL_HOVER)
            p.stroke_rounded(ctx, 0, 0, w, face, p.ORANGE, 2)
    return draw


add("material.dropTable.background.Background1", 200, 80, _drop_box(False), note="chooser box")
add("material.dropTable.background.Background2", 200, 80, _drop_box(True), note="chooser box, highlighted")


@asset("material.dropTable.background.Background5", 200, 70, note="grid frame, stretched")
def _grid_frame(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.BORDER)


def _option(face, seam):
    def draw(ctx, w, h):
        p.hline(ctx, 0, 0, w, h, seam)
        p.hline(ctx, 0, 0, w - 1, h - 1, face)
    return draw


add("material.dropTable.background.Background6", 200, 70, _option(p.PANEL, p.PANEL_DEEP), note="option")
add("material.dropTable.background.Background7", 200, 70, _option(p.ORANGE, p.ORANGE_LIP),
    note="option, highlighted")


@asset("material.dropTable.arrow.Arrow", 24, 12, note="notch pointing at the box")
def _grid_arrow(ctx, w, h):
    ctx.move_to(0, h)
    ctx.line_to(w / 2, 0)
    ctx.line_to(w, h)
    ctx.close_path()
    p.source(ctx, p.BORDER)
    ctx.fill()


# === Popups ======================================================================================
# Each popup stacks its background twice, so both are translucent and read solid once doubled.


@asset("common.prompt.Background2", 1600, 50, note="striking popup, white text")
def _striking_popup(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.ORANGE, 0.82)


@asset("common.prompt.Background3", 1600, 50, note="normal popup, dark text")
def _normal_popup(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.PAPER, 0.82)


# === Error and exit ==============================================================================


@asset("material.error.picture.Icon", 150, 150)
def _error_icon(ctx, w, h):
    p.circle(ctx, w / 2, h / 2, 72, p.PANEL)
    p.ring(ctx, w / 2, h / 2, 70, 4, p.ORANGE)
    p.icon(ctx, "cloud", w / 2 - 50, h / 2 - 52, 100, p.WHITE, stroke=1.8)
    p.hline(ctx, w / 2 - 3.5, h / 2 - 14, 7, 20, p.ORANGE)
    ctx.new_path()
    p.circle(ctx, w / 2, h / 2 + 15, 4.2, p.ORANGE)


@asset("material.error.picture.Text", 300, 64, note="error heading")
def _error_heading(ctx, w, h):
    p.text(ctx, "哎呀，出错了", 0, h / 2, 44, p.WHITE, align="left")


@asset("material.error.picture.Line", 1120, 2)
def _error_line(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.WHITE, 0.2)


add("material.error.button.TryAgain", 200, 60,
    lambda ctx, w, h: p.button(ctx, w, h, "再试一次", icon_name="refresh", size=24))


@asset("material.exitApp.Exit", 40, 40, note="quits the application")
def _exit_app(ctx, w, h):
    face = p.button_face(ctx, 0, 0, w, h, "secondary")
    p.icon(ctx, "close", w / 2 - 12, face / 2 - 12, 24, p.WHITE, stroke=2.6)


# === Theater =====================================================================================


@asset("material.theater.background.Background1", 200, 80, note="translucent panel, stretched")
def _theater_panel(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.NIGHT_BOTTOM, 0.86)


def _row(kind):
    def draw(ctx, w, h):
        if kind == "topic":
            p.fill_rounded(ctx, 0, 3, w, h - 6, p.PANEL)
        elif kind == "folder":
            p.fill_rounded(ctx, 0, 3, w, h - 6, p.WHITE, 0.03)
            p.hline(ctx, 0, h - 5, w, 2, p.WHITE, 0.16)
        else:
            p.fill_rounded(ctx, 0, 3, w, h - 6, p.PANEL_DEEP)
            p.stroke_rounded(ctx, 0, 3, w, h - 6, p.BORDER_SOFT, 1.2)
    return draw


add("material.theater.background.Background2", 860, 70, _row("topic"), note="topic row")
add("material.theater.background.Background3", 860, 70, _row("folder"), note="folder row")
add("material.theater.background.Background4", 860, 70, _row("section"), note="video / challenge row")


def _grip(open_panel):
    def draw(ctx, w, h):
        corners = (False, True, True, False)
        p.rounded_rect(ctx, 0, 0, w, h, p.RADIUS, corners)
        p.source(ctx, p.ORANGE if open_panel else p.PANEL)
        ctx.fill()
        if not open_panel:
            p.rounded_rect(ctx, -2, 1, w + 1, h - 2, p.RADIUS - 1, corners)
            p.source(ctx, p.BORDER)
            ctx.set_line_width(1.5)
            ctx.stroke()
        p.icon(ctx, "chevron-left" if open_panel else "chevron-right", w / 2 - 11, 12, 22,
               p.WHITE if open_panel else p.ORANGE, stroke=3)
        p.vertical_text(ctx, "收起" if open_panel else "目录", w / 2, 46, 18, p.WHITE)
    return draw


add("material.theater.chapter.Expand", 44, 120, _grip(False), note="chapter panel closed")
add("material.theater.chapter.Collapse", 44, 120, _grip(True), note="chapter panel open")

add("material.theater.icon.IconA", 24, 24,
    lambda ctx, w, h: (p.stroke_rounded(ctx, 1, 1, 22, 22, p.WHITE, 1.8, alpha=0.75, r=6),
                       p.icon(ctx, "plus", 5, 5, 14, p.WHITE, 0.9, stroke=2.6)),
    note="topic not playing")


@asset("material.theater.play.Play3", 24, 24, note="now playing")
def _now_playing(ctx, w, h):
    for x, bar in ((3, 12), (10, 20), (17, 15)):
        p.fill_rounded(ctx, x, 22 - bar, 4.5, bar, p.ORANGE, r=2)


@asset("material.theater.play.Play2", 36, 36, note="play this video")
def _row_play(ctx, w, h):
    p.circle(ctx, w / 2, h / 2, 17, p.ORANGE)
    p.icon(ctx, "play", w / 2 - 9, h / 2 - 10, 20, p.WHITE)


@asset("material.theater.lock.Making", 36, 36, note="topic still being made")
def _making(ctx, w, h):
    p.circle(ctx, w / 2, h / 2, 17, p.PANEL_DEEP)
    p.icon(ctx, "lock", w / 2 - 11, h / 2 - 12, 22, p.GREY)


def _disc_icon(name, disc, size=44, icon_size=26, nudge=0.0):
    def draw(ctx, w, h):
        p.circle(ctx, w / 2, h / 2, w / 2 - 1, disc)
        p.icon(ctx, name, w / 2 - icon_size / 2 + nudge, h / 2 - icon_size / 2, icon_size, p.WHITE)
    return draw


add("material.theater.play.Play", 44, 44, _disc_icon("play", p.ORANGE, nudge=1.5), note="paused: play")
add("material.theater.play.Pause", 44, 44, _disc_icon("pause", p.ORANGE), note="playing: pause")
add("material.theater.play.Prev", 44, 44, _disc_icon("prev", p.PANEL, icon_size=22), note="previous video")
add("material.theater.play.Next", 44, 44, _disc_icon("next", p.PANEL, icon_size=22), note="next video")


def _band(color, alpha):
    def draw(ctx, w, h):
        p.fill_rounded(ctx, 0, 3, w, 4, color, alpha, r=2)
    return draw


add("material.theater.play.Duration1", 200, 10, _band(p.WHITE, 0.22), note="track")
add("material.theater.play.Duration2", 200, 10, _band(p.ORANGE, 1.0), note="played")
add("material.theater.play.Duration3", 200, 10, _band(p.WHITE, 0.28), note="buffered (drawn over played)")


@asset("material.theater.play.ExaPoint", 10, 10, note="worked example moment")
def _example_point(ctx, w, h):
    p.circle(ctx, 5, 5, 4.6, p.NIGHT_BOTTOM)
    p.circle(ctx, 5, 5, 3.4, p.WHITE)


def _knob(ctx, w, h):
    p.circle(ctx, w / 2, h / 2, 11.5, p.NIGHT_BOTTOM, 0.5)
    p.circle(ctx, w / 2, h / 2, 10, p.WHITE)
    p.circle(ctx, w / 2, h / 2, 4.5, p.ORANGE)


add("material.theater.play.Pointer", 24, 24, _knob, note="seek knob")
add("material.theater.sound.Pointer", 24, 24, _knob, note="volume knob")


def _quality(label, selected, size=18):
    def draw(ctx, w, h):
        if selected:
            p.button(ctx, w, h, label, "selected", size=size)
        else:
            face = p.button_face(ctx, 0, 0, w, h, "quiet")
            p.text(ctx, label, w / 2, face / 2, size, p.GREY)
    return draw


for _code, _label in (("Lq", "流畅"), ("Mq", "标清"), ("Hq", "高清")):
    add("material.theater.quality.%s1" % _code, 80, 40, _quality(_label, False))
    add("material.theater.quality.%s2" % _code, 80, 40, _quality(_label, True), note="selected")

# Speed radios beside the quality radios: the same plates, a little narrower, the rate as "1.25×".
for _code, _label in (("075", "0.75×"), ("100", "1×"), ("125", "1.25×"), ("150", "1.5×"), ("200", "2×")):
    add("material.theater.speed.Speed%sOff" % _code, 72, 40, _quality(_label, False, 16))
    add("material.theater.speed.Speed%sOn" % _code, 72, 40, _quality(_label, True, 16), note="selected")


# The captions pin beside the speed radios, in their style: the orange plate when captions are on.
add("material.theater.captions.CaptionsOff", 72, 40, _quality("字幕", False, 16))
add("material.theater.captions.CaptionsOn", 72, 40, _quality("字幕", True, 16), note="captions on")


@asset("material.theater.captions.Box", 80, 40, note="caption box, translucent, stretched")
def _caption_box(ctx, w, h):
    # Flat, so that it stretches to any text; dark enough for white text on any video.
    p.hline(ctx, 0, 0, w, h, "#000000", 0.78)


@asset("material.theater.sound.EnableSound", 40, 40, note="sound on")
def _sound_on(ctx, w, h):
    p.icon(ctx, "speaker", 6, 6, 28, p.WHITE)


@asset("material.theater.sound.DisableSound", 40, 40, note="muted")
def _sound_off(ctx, w, h):
    p.icon(ctx, "speaker-off", 6, 6, 28, p.ORANGE)


add("material.theater.sound.Duration1", 6, 265,
    lambda ctx, w, h: p.fill_rounded(ctx, 0, 0, w, h, p.WHITE, 0.25, r=3), note="volume track")
add("material.theater.sound.Duration2", 6, 265,
    lambda ctx, w, h: p.fill_rounded(ctx, 0, 0, w, h, p.ORANGE, r=3), note="volume level")

# === Copy (download) button: five states, told apart by colour and symbol =========================


def _copy(state):
    colors = {"Ready": ("#56657f", "#75849f"), "Wait": ("#7b61d6", "#6650b8"),
              "Loading": (p.ORANGE, p.ORANGE_LIP), "Loaded": (p.GREEN, p.GREEN_LIP),
              "Error": (p.RED, p.RED_LIP)}
    symbols = {"Ready": "download", "Wait": "hourglass", "Loading": "download", "Error": "alert"}

    def draw(ctx, w, h):
        face, edge = colors[state]
        p.fill_rounded(ctx, 0, 0, w, h, face)
        p.stroke_rounded(ctx, 0, 0, w, h, edge, 1.5)
        if state == "Loaded":
            p.icon(ctx, "check", w / 2 - 13, h / 2 - 13, 26, p.WHITE, stroke=3.2)
            return
        p.icon(ctx, symbols[state], w / 2 - 7.5, 1.5, 15, p.WHITE, stroke=2.8)
        # The dark plate under the percentage keeps white and grey figures readable on every state.
        p.fill_rounded(ctx, 2.5, 17, w - 5, h - 19.5, p.NIGHT_BOTTOM, 0.9, r=5)
    return draw


for _state in ("Ready", "Wait", "Loading", "Loaded", "Error"):
    add("material.download.copy." + _state, 39, 45, _copy(_state), note="copy: " + _state.lower())

# === Download page ===============================================================================


@asset("material.download.background.Background2", 1540, 120, note="task card, 10 gap below")
def _task_card(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h - 10, p.PANEL)
    p.stroke_rounded(ctx, 0, 0, w, h - 10, p.BORDER_SOFT, 1.2)


@asset("material.download.card.NoPicture", 160, 90)
def _task_no_picture(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h, p.PANEL_HOVER)
    p.icon(ctx, "image", w / 2 - 18, h / 2 - 18, 36, p.GREY, 0.7)


add("material.download.check.UnChecked", 36, 36,
    lambda ctx, w, h: checked_box(ctx, 5, 5, 26, False))
add("material.download.check.Checked", 36, 36,
    lambda ctx, w, h: checked_box(ctx, 5, 5, 26, True, on_orange=False))


def _select_all(checked):
    def draw(ctx, w, h):
        face = p.button_face(ctx, 0, 0, w, h, "primary" if checked else "secondary")
        checked_box(ctx, 20, face / 2 - 11, 22, checked)
        p.text(ctx, "全选", 54, face / 2, 20, p.WHITE, align="left")
    return draw


add("material.download.check.AllUnChecked", 120, 48, _select_all(False))
add("material.download.check.AllChecked", 120, 48, _select_all(True), note="ticked")
add("material.download.start.Button", 150, 50,
    lambda ctx, w, h: p.button(ctx, w, h, "开始下载", icon_name="download", size=20))
add("material.download.stop.Button", 150, 50,
    lambda ctx, w, h: p.button(ctx, w, h, "暂停下载", "secondary", icon_name="pause", size=20,
                               icon_color=p.ORANGE))
add("material.download.delete.Button", 150, 50,
    lambda ctx, w, h: p.button(ctx, w, h, "删除下载", "secondary", icon_name="trash", size=20,
                               icon_color=p.RED))

# === Worked examples =============================================================================


@asset("material.example.background.Background2", 1600, 80, note="bottom strip, stretched")
def _example_strip(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.PANEL, 0.94)
    p.hline(ctx, 0, 0, w, 2, p.BORDER)


add("material.example.button.Prev", 80, 46,
    lambda ctx, w, h: p.button(ctx, w, h, "上一页", "secondary", size=18))
add("material.example.button.Next", 80, 46,
    lambda ctx, w, h: p.button(ctx, w, h, "下一页", "secondary", size=18))
add("material.example.button.Continue", 160, 56,
    lambda ctx, w, h: p.button(ctx, w, h, "继续", icon_name="play", size=24, icon_size=22))
add("material.example.button.Wait", 160, 56,
    lambda ctx, w, h: p.button(ctx, w, h, "请稍候", "disabled", icon_name="hourglass", size=22),
    note="until the countdown ends")


@asset("material.example.picture.Circle", 60, 60, note="countdown")
def _countdown(ctx, w, h):
    p.circle(ctx, w / 2, h / 2, 28, p.NIGHT_BOTTOM, 0.85)
    p.ring(ctx, w / 2, h / 2, 26, 4, p.ORANGE)


# === Question sheets (challenge and revising) =====================================================


@asset("material.challenge.Background4", 1000, 700, backdrop="night", note="question sheet, stretched")
def _challenge_paper(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h, p.PAPER)


@asset("material.notepad.background.Background3", 1000, 700, note="question sheet / list, stretched")
def _notepad_paper(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h, p.PAPER)


def _sheet_band(ctx, w, h):
    p.rounded_rect(ctx, 0, 0, w, h, p.RADIUS, (True, True, False, False))
    p.source(ctx, p.PAPER_BAND)
    ctx.fill()
    p.hline(ctx, 0, h - 2, w, 2, p.PAPER_LINE)


add("material.challenge.picture.Line2", 1000, 40, _sheet_band, backdrop="paper", note="sheet header band")
add("material.notepad.picture.Line2", 1200, 40, _sheet_band, backdrop="paper", note="card title bar")

add("material.challenge.picture.Icon", 36, 36, lambda ctx, w, h: p.icon(ctx, "trophy", 2, 2, 32, p.ORANGE))


def _big_button(label, icon_name, after=False):
    return lambda ctx, w, h: p.button(ctx, w, h, label, icon_name=icon_name, size=24, icon_after=after)


add("material.challenge.button.Next", 160, 60, _big_button("下一题", "chevron-right", True))
add("material.challenge.button.Close", 160, 60, _big_button("关闭", "close"), note="after the last question")
add("material.challenge.button.Exit", 160, 60, _big_button("退出", "logout"), note="no questions")
add("material.notepad.button.Next", 160, 60, _big_button("下一题", "chevron-right", True))
add("material.notepad.button.Close", 160, 60, _big_button("关闭", "close"), note="after the last question")
add("material.notepad.button.Lesson", 160, 60,
    lambda ctx, w, h: p.button(ctx, w, h, "看讲解", style="secondary", icon_name="play", size=24),
    note="back to the question's lesson")

# Answer buttons sit on the paper sheet: paper look normally, orange once chosen.


def _letter(letter, selected):
    def draw(ctx, w, h):
        style = "selected" if selected else "paper"
        face = p.button_face(ctx, 0, 0, w, h, style)
        p.text(ctx, letter, w / 2, face / 2, 32, p.WHITE if selected else p.INK)
    return draw


for _letter_name in "ABCDEF":
    add("material.exercising.button." + _letter_name, 140, 64, _letter(_letter_name, False),
        backdrop="paper")
    add("material.exercising.button.%s2" % _letter_name, 140, 64, _letter(_letter_name, True),
        backdrop="paper", note="selected")


def _self_assessment(label, icon_name, tint, selected):
    def draw(ctx, w, h):
        style = "selected" if selected else "paper"
        face = p.button_face(ctx, 0, 0, w, h, style)
        label_w = p.text_width(ctx, label, 22)
        left = (w - (26 + 10 + label_w)) / 2
        p.circle(ctx, left + 13, face / 2, 13, p.WHITE if selected else tint)
        p.icon(ctx, icon_name, left + 3, face / 2 - 10, 20, tint if selected else p.WHITE, stroke=3)
        p.text(ctx, label, left + 36, face / 2, 22, p.WHITE if selected else p.INK, align="left")
    return draw


for _code, _label, _icon, _tint, _meaning in (("Sac", "我做对了", "check", p.GREEN, "counts as right"),
                                              ("Ssc", "部分做对", "half", p.AMBER, "counts as wrong"),
                                              ("Saw", "我做错了", "close", p.RED, "counts as wrong")):
    add("material.exercising.button." + _code, 180, 64, _self_assessment(_label, _icon, _tint, False),
        backdrop="paper", note=_meaning)
    add("material.exercising.button.%s2" % _code, 180, 64, _self_assessment(_label, _icon, _tint, True),
        backdrop="paper", note="selected")


def _flag(color, icon_name):
    def draw(ctx, w, h):
        p.circle(ctx, w / 2, h / 2, 19, p.WHITE)
        p.circle(ctx, w / 2, h / 2, 16.5, color)
        p.icon(ctx, icon_name, w / 2 - 11, h / 2 - 11, 22, p.WHITE, stroke=3.4)
    return draw


add("material.exercising.picture.CorrectlyFlag", 40, 40, _flag(p.GREEN, "check"), backdrop="paper")
add("material.exercising.picture.WrongFlag", 40, 40, _flag(p.RED, "close"), backdrop="paper")


def _reveal(label, icon_name, selected):
    def draw(ctx, w, h):
        if selected:
            p.button(ctx, w, h, label, "selected", icon_name="chevron-down", size=20, icon_after=True,
                     icon_size=18)
            return
        face = p.button_face(ctx, 0, 0, w, h, "paper")
        p.stroke_rounded(ctx, 0, 0, w, face, p.ORANGE, 2)
        label_w = p.text_width(ctx, label, 20)
        left = (w - (22 + 8 + label_w)) / 2
        p.icon(ctx, icon_name, left, face / 2 - 11, 22, p.ORANGE)
        p.text(ctx, label, left + 30, face / 2, 20, p.ORANGE, align="left")
    return draw


add("material.exercising.picture.PointerK", 180, 52, _reveal("查看答案", "eye", False), backdrop="paper")
add("material.exercising.picture.PointerK2", 180, 52, _reveal("查看答案", "eye", True), backdrop="paper",
    note="selected: key shown below")
add("material.exercising.picture.PointerE", 180, 52, _reveal("查看解析", "bulb", False), backdrop="paper")
add("material.exercising.picture.PointerE2", 180, 52, _reveal("查看解析", "bulb", True), backdrop="paper",
    note="selected: explanation shown below")

# === Notebook ====================================================================================


@asset("material.notepad.background.Background1", 1600, 80, note="top bar, stretched")
def _notepad_bar(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.PANEL)
    p.hline(ctx, 0, h - 2, w, 2, p.BORDER)


@asset("material.notepad.card.Background", 1200, 200, backdrop="paper", note="grows with its picture")
def _notepad_card(ctx, w, h):
    p.fill_rounded(ctx, 0, 0, w, h, p.PAPER_CARD)
    p.stroke_rounded(ctx, 0, 0, w, h, p.PAPER_EDGE, 1.5)


add("material.notepad.card.Revise", 100, 44,
    lambda ctx, w, h: p.button(ctx, w, h, "复习", icon_name="refresh", size=20, icon_size=18),
    backdrop="paper")
add("material.notepad.counter.Button", 150, 50,
    lambda ctx, w, h: p.button(ctx, w, h, "开始复习", icon_name="play", size=20, icon_size=18))

add("material.notepad.picture.Icon1", 30, 30, lambda ctx, w, h: p.icon(ctx, "book", 0, 0, w, p.ORANGE))
add("material.notepad.picture.Icon2", 22, 22, lambda ctx, w, h: p.icon(ctx, "clock", 0, 0, w, p.ORANGE))


@asset("material.notepad.picture.Line1", 480, 2, backdrop="paper", note="beside a date heading")
def _date_line(ctx, w, h):
    p.hline(ctx, 0, 0, w, h, p.PAPER_LINE)


def _title(label, icon_name):
    def draw(ctx, w, h):
        p.icon(ctx, icon_name, 4, h / 2 - 18, 36, p.ORANGE)
        p.text(ctx, label, 50, h / 2, 30, p.WHITE, align="left")
    return draw


add("material.notepad.picture.Picture1", 220, 50, _title("错题本", "notebook"), note="page title")
add("material.notepad.picture.Picture2", 220, 50, _title("每日复习", "calendar"), note="schedule title")


def by_name():
    return {a.name: a for a in ASSETS}

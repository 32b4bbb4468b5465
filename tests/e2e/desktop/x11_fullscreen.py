#!/usr/bin/env python3
"""The program full screen on a real X server, with a window manager or without one.

Starts Xvfb (1600x900, black root), optionally openbox, a copy of the seeded
orbilo-server data on a free port, then the program itself, as a user would:
no application folder setting, started from a folder of its own. Once the guest
home page's catalogue has come, a picture of the X root window is taken with
ImageMagick's import and compared with orbilo-drive's screenshot of the same page
at 1600x900: the logo and the three choosers along the top, the left column, and
every border of the screen must be there (a window left at 1280x720 in the
middle, or a stage laid out larger than its window, fails). With openbox, closing
the window (Alt+F4) must then end the program with status 0; without one, the
window is resized to 1200x675 and the page must follow it. The copy that cmake --install
puts into a fresh prefix (--install) gets the server's address from the prefix's settings
file alone (etc/xdg/orbilo/orbilo.conf, as an administrator would edit /etc/xdg's).

Exit status 0 passed, 1 failed, 77 skipped (Xvfb, import or openbox missing).
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from screens import MAX_MEAN_DIFFERENCE, black_border, mean_difference, pixels

SKIP = 77
WIDTH, HEIGHT = 1600, 900
# Regions (x, y, width, height) that hold only what does not change on its own:
# the logo, the choosers and the exit button; the left column with its buttons; the cards of
# the seeded catalogue (the error page of a program that missed the server differs there most).
STILL_REGIONS = {"top band": (0, 0, WIDTH, 120), "left column": (0, 0, 200, HEIGHT),
                 "catalogue": (200, 120, WIDTH - 200, HEIGHT - 120)}
# The same for the page drawn at 0.75 against the reference scaled down by ImageMagick.
MAX_RESIZED_DIFFERENCE = 20.0


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


class Processes:
    def __init__(self):
        self.running = []

    def start(self, arguments, log, **kwargs):
        process = subprocess.Popen(arguments, stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
                                   **kwargs)
        self.running.append(process)
        return process

    def stop_all(self):
        for process in reversed(self.running):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()


def start_xvfb(processes, work):
    read_end, write_end = os.pipe()
    log = open(os.path.join(work, "xvfb.log"), "w")
    processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-br",
                     "-nolisten", "tcp"], log, pass_fds=(write_end,))
    os.close(write_end)
    number = b""
    deadline = time.time() + 20
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        fail("Xvfb did not start (see xvfb.log)")
    return ":" + number.decode().strip()


def wait_for_window_manager(display):
    deadline = time.time() + 15
    while time.time() < deadline:
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=dict(os.environ, DISPLAY=display),
                             capture_output=True, text=True).stdout
        if "window id" in out:
            return
        time.sleep(0.1)
    fail("openbox did not take the screen")


def start_server(processes, server, seeded, work):
    # The database is the run's own; the media is shared and read only.
    seeded = os.path.abspath(seeded)
    data = os.path.join(work, "server-data")
    os.makedirs(data)
    shutil.copy(os.path.join(seeded, "orbilo.db"), data)
    media = os.path.join(seeded, "media")
    if os.path.isdir(media):
        os.symlink(media, os.path.join(data, "media"))
    log_path = os.path.join(work, "server.log")
    processes.start([server, "--port", "0", "--data", data, "--quiet"], open(log_path, "w"))
    deadline = time.time() + 20
    while time.time() < deadline:
        with open(log_path) as f:
            m = re.search(r"listening on [^ :]+:(\d+)", f.read())
        if m:
            return f"http://127.0.0.1:{m.group(1)}/api/"
        time.sleep(0.05)
    fail("orbilo-server did not start (see server.log)")


def clean_environment(**settings):
    env = {k: v for k, v in os.environ.items() if not k.startswith("ORBILO_") and not k.startswith("SDL_")}
    env.update(settings)
    return env


def follow_a_resize(display, program, work):
    """Without a window manager nothing holds the window's size: a resize (xdotool windowsize)
    takes effect at once, and the stage must follow it: the page drawn at 0.75 of its size in
    the smaller window, the rest of the screen black."""
    env = dict(os.environ, DISPLAY=display)
    window = subprocess.run(["xdotool", "search", "--pid", str(program.pid)], env=env, capture_output=True,
                            text=True).stdout.split()
    if not window:
        fail("no window of the program found")
    width, height = WIDTH * 3 // 4, HEIGHT * 3 // 4
    subprocess.run(["xdotool", "windowsize", window[0], str(width), str(height)], env=env, check=True)
    scaled_path = os.path.join(work, "reference-0.75.png")
    subprocess.run(["convert", os.path.join(work, "reference.png"), "-resize", f"{width}x{height}!", scaled_path],
                   check=True)
    scaled = pixels(scaled_path)
    picture_path = os.path.join(work, "root-resized.png")
    band = (0, 0, width, 90)
    difference = None
    for _ in range(20):
        time.sleep(0.25)
        subprocess.run(["import", "-display", display, "-window", "root", picture_path], check=True)
        picture = pixels(picture_path)
        w, _, p = picture
        inside = p[((height - 3) * w + width - 3) * 3:][:3]
        outside = p[((height + 3) * w + width + 3) * 3:][:3]
        # The band's difference is taken over the picture's first `width` columns.
        cropped = (width, height, b"".join(p[(y * w) * 3:(y * w + width) * 3] for y in range(height)))
        difference = mean_difference(cropped, scaled, band)
        if inside != b"\0\0\0" and outside == b"\0\0\0" and difference <= MAX_RESIZED_DIFFERENCE:
            print(f"followed the resize to {width}x{height}; mean difference {difference:.2f}")
            return
    fail(f"the stage did not follow the resize to {width}x{height} (top band differs by {difference}); "
         f"see {picture_path}")


def close_through_the_window_manager(display, program):
    """Alt+F4: openbox closes the focused window (WM_DELETE_WINDOW), which ends the program."""
    subprocess.run(["xdotool", "key", "alt+F4"], env=dict(os.environ, DISPLAY=display), check=True)
    try:
        status = program.wait(10)
    except subprocess.TimeoutExpired:
        fail("closing the window did not end the program")
    if status != 0:
        fail(f"closing the window ended the program with status {status}")
    print("closing the window ended the program")


def window_size(display):
    """(width, height) of the window titled Orbilo, or None."""
    out = subprocess.run(["xwininfo", "-display", display, "-name", "Orbilo"], capture_output=True,
                         text=True).stdout
    w = re.search(r"Width: (\d+)", out)
    h = re.search(r"Height: (\d+)", out)
    return (int(w.group(1)), int(h.group(1))) if w and h else None


def check_windowed(display, program):
    deadline = time.time() + 20
    size = None
    while time.time() < deadline and program.poll() is None:
        size = window_size(display)
        if size:
            break
        time.sleep(0.2)
    time.sleep(1)  # a window manager's or the program's late changes
    size = window_size(display)
    if size != (1280, 720):
        fail(f"the window is {size}, not 1280x720")
    print("a 1280x720 window")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orbilo", required=True)
    parser.add_argument("--drive", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--seeded", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--window-manager", choices=["none", "openbox"], default="none")
    parser.add_argument("--windowed", action="store_true", help="ORBILO_WINDOWED=1: a 1280x720 window instead")
    parser.add_argument("--install", metavar="CMAKE BUILD", nargs=2,
                        help="run the program as cmake --install puts it into a fresh prefix")
    options = parser.parse_args()
    for name in ("orbilo", "drive", "server", "seeded", "source", "work"):
        setattr(options, name, os.path.abspath(getattr(options, name)))

    tools = ["Xvfb", "import", "convert", "xprop", "xwininfo", "xdotool"]
    tools += ["openbox"] if options.window_manager == "openbox" else []
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("skipped: " + ", ".join(missing) + " not installed", file=sys.stderr)
        return SKIP

    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    if options.install:
        cmake, build = options.install
        prefix = os.path.join(options.work, "prefix")
        subprocess.run([cmake, "--install", build, "--prefix", prefix, "--component", "orbilo"], check=True,
                       stdout=subprocess.DEVNULL)
        options.orbilo = os.path.join(prefix, "bin", "orbilo")
        for installed in ("share/orbilo/application.xml", "share/orbilo/uis/app/App.xml",
                          "share/applications/orbilo.desktop", "share/icons/hicolor/256x256/apps/orbilo.png",
                          "etc/xdg/orbilo/orbilo.conf"):
            if not os.path.isfile(os.path.join(prefix, installed)):
                fail("cmake --install left out " + installed)
    processes = Processes()
    try:
        api = start_server(processes, options.server, options.seeded, options.work)

        # The reference: the same page drawn by the driver at 1600x900.
        script = os.path.join(options.work, "reference.drive")
        with open(script, "w") as f:
            f.write("wait-event cosr1 20000\nsleep 3000\nframes 20\nscreenshot reference.png\n")
        storage = tempfile.mkdtemp(dir=options.work)
        done = subprocess.run([options.drive, "--app", options.source, "--storage", storage, "--api", api,
                               "--size", f"{WIDTH}x{HEIGHT}", script], cwd=options.work, capture_output=True,
                              text=True, timeout=120, env=clean_environment(SDL_AUDIODRIVER="dummy"))
        if done.returncode != 0:
            fail("the driver could not draw the reference: " + done.stderr)
        reference = pixels(os.path.join(options.work, "reference.png"))

        display = start_xvfb(processes, options.work)
        if options.window_manager == "openbox":
            processes.start(["openbox"], open(os.path.join(options.work, "openbox.log"), "w"),
                            env=dict(os.environ, DISPLAY=display))
            wait_for_window_manager(display)

        # Started as a pupil would: no settings but the server's address, from a folder of its own.
        # Installed, the address is the one the administrator wrote into the installed settings
        # file for every user (the prefix's etc/xdg standing for /etc/xdg).
        home = tempfile.mkdtemp(dir=options.work)
        settings = {"ORBILO_API_URL": api}
        if options.install:
            with open(os.path.join(prefix, "etc/xdg/orbilo/orbilo.conf"), "a") as f:
                f.write(f"\n# The school's server\napi_url = {api}\n")
            settings = {"XDG_CONFIG_DIRS": os.path.join(prefix, "etc/xdg"),
                        "XDG_CONFIG_HOME": os.path.join(home, ".config")}
        program_log = open(os.path.join(options.work, "orbilo.log"), "w")
        program = processes.start([options.orbilo], program_log, cwd=home,
                                  env=clean_environment(DISPLAY=display, HOME=home,
                                                        XDG_DATA_HOME=os.path.join(home, "data"),
                                                        SDL_AUDIODRIVER="dummy", **settings,
                                                        **({"ORBILO_WINDOWED": "1"} if options.windowed else {})))
        if options.windowed:
            return check_windowed(display, program)
        picture_path = os.path.join(options.work, "root.png")
        worst = {}
        deadline = time.time() + 30
        time.sleep(4)  # the catalogue's answer and its covers
        while time.time() < deadline:
            if program.poll() is not None:
                fail(f"orbilo ended with status {program.returncode} (see orbilo.log)")
            subprocess.run(["import", "-display", display, "-window", "root", picture_path], check=True)
            picture = pixels(picture_path)
            if picture[0] != WIDTH or picture[1] != HEIGHT:
                fail(f"the root window is {picture[0]}x{picture[1]}")
            worst = {name: mean_difference(picture, reference, region) for name, region in STILL_REGIONS.items()}
            uncovered = black_border(picture)
            if not uncovered and all(d <= MAX_MEAN_DIFFERENCE for d in worst.values()):
                print(f"covered; mean differences {worst}; picture {picture_path}")
                if options.window_manager == "openbox":
                    close_through_the_window_manager(display, program)
                else:
                    follow_a_resize(display, program, options.work)
                return 0
            time.sleep(0.5)
        fail(f"the screen does not show the whole page: black at {black_border(picture)}, mean differences "
             f"{worst} (at most {MAX_MEAN_DIFFERENCE}); see {picture_path} and reference.png")
    finally:
        processes.stop_all()


if __name__ == "__main__":
    sys.exit(main())

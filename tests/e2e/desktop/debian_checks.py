#!/usr/bin/env python3
"""The Debian packages as Debian's own tools judge them.

Runs cpack with the build's configuration into a work folder, then: lintian on both packages
must report no error and no warning (overridden tags, which the packages explain in their
lintian overrides, and informational tags are printed but pass); desktop-file-validate on the
menu entry and appstreamcli validate on the software-centre entry, both as the package holds
them, must pass (--no-net: the screenshot's address is not fetched). Exit status 0 passed,
1 failed, 77 skipped (lintian, desktop-file-validate or appstreamcli not installed).
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys

SKIP = 77
TOOLS = ("lintian", "desktop-file-validate", "appstreamcli", "dpkg-deb")


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("skipped: " + ", ".join(missing) + " not installed", file=sys.stderr)
        return SKIP

    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    done = subprocess.run([options.cpack, "-G", "DEB", "--config", os.path.join(options.build, "CPackConfig.cmake"),
                           "-B", options.work], capture_output=True, text=True)
    if done.returncode != 0:
        fail("cpack failed:\n" + done.stdout + done.stderr)
    packages = sorted(glob.glob(os.path.join(options.work, "*.deb")))
    if len(packages) != 2:
        fail(f"cpack made {packages}")

    # --pedantic and -I show every tag; only errors and warnings fail.
    lint = subprocess.run(["lintian", "--pedantic", "-I", "--show-overrides", "--tag-display-limit", "0", *packages],
                          capture_output=True, text=True)
    tags = [line for line in lint.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:", "O:", "X:")]
    print("lintian:\n  " + "\n  ".join(tags or ["(nothing)"]))
    faults = [line for line in tags if line[:2] in ("E:", "W:")]
    if faults or lint.returncode not in (0, 1) or "internal error" in lint.stderr.lower():
        fail("lintian: " + "; ".join(faults) + " " + lint.stderr.strip())

    program = next(p for p in packages if os.path.basename(p).startswith("orbilo_"))
    unpacked = os.path.join(options.work, "orbilo")
    subprocess.run(["dpkg-deb", "-x", program, unpacked], check=True)
    entry = os.path.join(unpacked, "usr/share/applications/orbilo.desktop")
    metainfo = glob.glob(os.path.join(unpacked, "usr/share/metainfo/*.metainfo.xml"))
    if len(metainfo) != 1:
        fail(f"the program's package holds {len(metainfo)} AppStream entries")
    for command in (["desktop-file-validate", entry],
                    ["appstreamcli", "validate", "--no-net", "--pedantic", "--explain", metainfo[0]]):
        done = subprocess.run(command, capture_output=True, text=True)
        shown = (done.stdout + done.stderr).strip() or "(nothing)"
        print(f"{os.path.basename(command[0])} {os.path.basename(command[-1])}: {shown}")
        if done.returncode != 0:
            fail(f"{command[0]} ended with status {done.returncode}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

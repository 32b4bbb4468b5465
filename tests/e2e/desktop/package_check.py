#!/usr/bin/env python3
"""The Debian packages as cpack makes them from this build folder.

Runs cpack with the build's configuration into a work folder, then reads both packages with
dpkg-deb: names and versions (the application's own), the file layout an installed program
relies on (bin/orbilo beside share/orbilo with its descriptor, templates and assets; the menu
entry naming a program and an icon the package holds; the server with its unit), and
dependencies worked out from the binaries. Exit status 0 passed, 1 failed, 77 skipped (no
dpkg-deb or dpkg-shlibdeps).
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys

SKIP = 77


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def field(package, name):
    return subprocess.run(["dpkg-deb", "--field", package, name], check=True, capture_output=True,
                          text=True).stdout.strip()


def files(package):
    listing = subprocess.run(["dpkg-deb", "--contents", package], check=True, capture_output=True,
                             text=True).stdout
    return {line.split()[-1].lstrip(".") for line in listing.splitlines() if line.strip()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    if not shutil.which("dpkg-deb") or not shutil.which("dpkg-shlibdeps"):
        print("skipped: dpkg-deb or dpkg-shlibdeps not installed", file=sys.stderr)
        return SKIP

    with open(os.path.join(options.source, "application.xml"), encoding="utf-8") as f:
        version = re.search(r"<versionNumber>\s*([^<\s]+)\s*</versionNumber>", f.read()).group(1)
    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    done = subprocess.run([options.cpack, "-G", "DEB", "--config", os.path.join(options.build, "CPackConfig.cmake"),
                           "-B", options.work], capture_output=True, text=True)
    if done.returncode != 0:
        fail("cpack failed:\n" + done.stdout + done.stderr)
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
    program = os.path.join(options.work, f"orbilo_{version}_{arch}.deb")
    server = os.path.join(options.work, f"orbilo-server_{version}_{arch}.deb")
    for package in (program, server):
        if not os.path.isfile(package):
            fail(f"no {os.path.basename(package)} among {sorted(map(os.path.basename, glob.glob(options.work + '/*.deb')))}")

    if (field(program, "Package"), field(program, "Version")) != ("orbilo", version):
        fail(f"the program's package is {field(program, 'Package')} {field(program, 'Version')}")
    contents = files(program)
    for wanted in ("/usr/bin/orbilo", "/usr/share/orbilo/application.xml", "/usr/share/orbilo/uis/app/App.xml",
                   "/usr/share/applications/orbilo.desktop", "/usr/share/icons/hicolor/256x256/apps/orbilo.png",
                   "/usr/share/icons/hicolor/scalable/apps/orbilo.svg"):
        if wanted not in contents:
            fail(f"the program's package lacks {wanted}")
    if not any(path.startswith("/usr/share/orbilo/assets/material/") for path in contents):
        fail("the program's package holds no assets")
    depends = field(program, "Depends")
    for library in ("libsdl2-2.0-0", "libcurl4", "libsecret-1-0", "libc6", "fonts-noto-cjk"):
        if library not in depends:
            fail(f"the program's dependencies lack {library}: {depends}")

    entry = subprocess.run(["dpkg-deb", "--fsys-tarfile", program], check=True, capture_output=True).stdout
    desktop = subprocess.run(["tar", "-xOf", "-", "./usr/share/applications/orbilo.desktop"], input=entry,
                             check=True, capture_output=True).stdout.decode()
    if "\nExec=orbilo\n" not in desktop or "\nIcon=orbilo\n" not in desktop or "Categories=Education;" not in desktop:
        fail("the menu entry does not start orbilo with its icon under Education:\n" + desktop)

    if field(server, "Package") != "orbilo-server":
        fail("the server's package is " + field(server, "Package"))
    server_contents = files(server)
    for wanted in ("/usr/bin/orbilo-server", "/usr/lib/systemd/system/orbilo-server.service",
                   "/usr/share/orbilo-server/publish-release"):
        if wanted not in server_contents:
            fail(f"the server's package lacks {wanted}")
    if "adduser" not in field(server, "Depends") or "libsqlite3-0" not in field(server, "Depends"):
        fail("the server's dependencies: " + field(server, "Depends"))
    if "/usr/bin/orbilo" in server_contents or "/usr/bin/orbilo-server" in contents:
        fail("a program is in the other's package")
    print(f"orbilo {version}: {len(contents)} paths; orbilo-server: {len(server_contents)} paths")
    return 0


if __name__ == "__main__":
    sys.exit(main())

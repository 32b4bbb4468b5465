#!/usr/bin/env python3
"""Runs one end-to-end script with orbilo-drive and checks what it did.

A script (tests/e2e/NAME.drive) is an orbilo-drive script whose comment lines
may carry directives for this runner:

    # e2e: options --size 1280x800 --os "Windows 10"   more options for orbilo-drive
    # e2e: server                                        start orbilo-server for the run
    # e2e: status 1                                      the exit status expected (default 0)
    # e2e: stderr-has TEXT                               standard error must contain TEXT
    # e2e: png FILE                                      the run must have written this PNG
    # e2e: uis DIR                                       the templates are DIR (below tests/e2e)
    # e2e: stop-server-on FILE                           stop the server once the run has written FILE
    # e2e: stored GLOB                                   the storage folder must hold a file like GLOB
    # e2e: then SCRIPT                                   then run SCRIPT (beside this one) on the same
    #                                                    storage and server, with its own SCRIPT.expect
    # e2e: server-options ARGS                           more options for orbilo-server (--test-clock)
    # e2e: then-setting KEY VALUE                        before SCRIPT of "then", set the running
    #                                                    server's setting (orbilo-server setting)

An optional NAME.expect file lists lines that standard output must contain, in
that order (other lines may come between); "*" in an expected line stands for
any text. The script runs in its own work folder (screenshots land there), with
a fresh storage folder and the repository as the application directory (with
"uis", one made of the repository's descriptor and assets and those templates). With
"server", a copy of the seeded data folder is served on a free port of
127.0.0.1 and handed to the driver with --api. A server started with --test-clock
reads the setting clock.offset at every look at its clock, so "then-setting
clock.offset 86400" makes the script of "then" run on the server's next day. The server's log is kept as
server.log in the work folder; the run fails when the server does not end with
status 0 on SIGTERM (a crash, a sanitizer's exit status, a hang at exit) or its
log holds a sanitizer report, and the end of the log is shown then. With
"stop-server-on", the server is stopped (SIGTERM, checked as above) as soon as
the driver has written that file in the work folder (a screenshot step makes
it), so a script can go on with the server gone.
"""

import argparse
import glob
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

DIRECTIVE = re.compile(r"^\s*#\s*e2e:\s*(\S+)\s*(.*?)\s*$")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# What AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer and ThreadSanitizer write.
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak|Thread|Memory)Sanitizer|WARNING: ThreadSanitizer|"
                              r"runtime error: |SUMMARY: \w+Sanitizer")
LOG_TAIL_LINES = 80


def read_directives(script):
    directives = {"options": [], "server": False, "status": 0, "stderr-has": [], "png": [], "uis": None,
                  "stop-server-on": None, "stored": [], "then": None, "server-options": [],
                  "then-settings": []}
    with open(script, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = DIRECTIVE.match(line)
            if not m:
                continue
            key, value = m.group(1), m.group(2)
            if key == "options":
                directives["options"] += shlex.split(value)
            elif key == "server":
                directives["server"] = True
            elif key == "status":
                directives["status"] = int(value)
            elif key in ("stderr-has", "png"):
                directives[key].append(value)
            elif key == "uis":
                directives["uis"] = os.path.join(os.path.dirname(os.path.abspath(script)), value)
            elif key == "stop-server-on":
                directives["stop-server-on"] = value
            elif key == "stored":
                directives["stored"].append(value)
            elif key == "server-options":
                directives["server-options"] += shlex.split(value)
            elif key == "then-setting":
                directives["then-settings"].append(shlex.split(value))
            elif key == "then":
                directives["then"] = os.path.join(os.path.dirname(os.path.abspath(script)), value)
            else:
                sys.exit(f"{script}:{number}: unknown e2e directive {key!r}")
    return directives


def line_matches(pattern, line):
    parts = pattern.split("*")
    return re.fullmatch(".*".join(re.escape(p) for p in parts), line) is not None


def check_expected(expect_file, stdout_lines):
    with open(expect_file, encoding="utf-8") as f:
        wanted = [l.rstrip("\n") for l in f if l.strip()]
    at = 0
    for pattern in wanted:
        while at < len(stdout_lines) and not line_matches(pattern, stdout_lines[at]):
            at += 1
        if at == len(stdout_lines):
            return f"expected output line not found (in order): {pattern!r}"
        at += 1
    return None


def make_app_folder(source, uis, folder):
    """An application folder: the repository's descriptor and assets, other templates."""
    os.makedirs(folder)
    shutil.copy2(os.path.join(source, "application.xml"), folder)
    os.symlink(os.path.join(source, "assets"), os.path.join(folder, "assets"))
    shutil.copytree(uis, os.path.join(folder, "uis"))
    return folder


class Server:
    """orbilo-server on a free port over a copy of the seeded data folder."""

    def __init__(self, binary, seeded, scratch, log_path, options=()):
        self.binary = binary
        data = self.data = os.path.join(scratch, "server-data")
        os.makedirs(data)
        if not os.path.exists(os.path.join(seeded, "orbilo.db")):
            raise RuntimeError(f"no seeded data in {seeded} (the e2e.seed test makes it)")
        # The database is the run's own; the media is shared and read only.
        shutil.copy2(os.path.join(seeded, "orbilo.db"), data)
        for shared in ("media", "releases"):
            if os.path.exists(os.path.join(seeded, shared)):
                os.symlink(os.path.join(seeded, shared), os.path.join(data, shared))
        self.log_path = log_path
        self.stopping = threading.Lock()
        self.stopped = False
        self.problem = None
        self.log = open(log_path, "w+", encoding="utf-8")
        self.process = subprocess.Popen([binary, "--port", "0", "--data", data, *options],
                                        stdout=self.log, stderr=self.log)
        self.port = self._port()

    def _port(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                break
            self.log.seek(0)
            m = re.search(r"listening on [^\s:]+:(\d+)", self.log.read())
            if m:
                return int(m.group(1))
            time.sleep(0.05)
        self.stop()
        raise RuntimeError("orbilo-server did not start")

    def set(self, key, value):
        """Changes a setting of the running server's database (read at its next use)."""
        subprocess.run([self.binary, "setting", "--data", self.data, key, value], check=True,
                       capture_output=True, timeout=30)

    def stop(self):
        """Ends the server (once, from either thread); what went wrong with it, or None."""
        with self.stopping:
            if not self.stopped:
                self.problem = self._stop()
                self.stopped = True
            return self.problem

    def _stop(self):
        problem = None
        if self.process.poll() is not None:
            problem = f"orbilo-server ended during the run with status {self.process.returncode}"
        else:
            self.process.send_signal(signal.SIGTERM)
            try:
                status = self.process.wait(10)
                if status != 0:
                    problem = f"orbilo-server ended with status {status} on SIGTERM"
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                problem = "orbilo-server still ran 10 s after SIGTERM"
        self.log.close()
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if problem is None and SANITIZER_REPORT.search(text):
            problem = "orbilo-server's log holds a sanitizer report"
        return problem

    def tail(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        return "\n".join(lines[-LOG_TAIL_LINES:])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--drive", required=True)
    parser.add_argument("--server")
    parser.add_argument("--seeded", help="the seeded server data folder")
    parser.add_argument("--source", required=True, help="the repository (application directory)")
    parser.add_argument("--work", required=True, help="folder for this script's outputs")
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("script")
    args = parser.parse_args()

    script = os.path.abspath(args.script)
    # The driver runs in the work folder: every path given here must hold there too.
    args.drive = os.path.abspath(args.drive)
    args.source = os.path.abspath(args.source)
    if args.server:
        args.server = os.path.abspath(args.server)
    directives = read_directives(script)
    if os.path.isdir(args.work):
        shutil.rmtree(args.work)
    os.makedirs(args.work)

    with tempfile.TemporaryDirectory(prefix="orbilo-e2e-") as scratch:
        storage = os.path.join(scratch, "storage")
        os.makedirs(storage)
        app = args.source
        if directives["uis"]:
            app = make_app_folder(args.source, directives["uis"], os.path.join(scratch, "app"))
        command = [args.drive, "--app", app, "--storage", storage] + directives["options"]
        server = None
        server_problem = None
        try:
            if directives["server"]:
                if not args.server or not args.seeded:
                    sys.exit("this script needs the server: --server and --seeded")
                server = Server(args.server, args.seeded, scratch, os.path.join(args.work, "server.log"),
                                directives["server-options"])
                command += ["--api", f"http://127.0.0.1:{server.port}/api/"]
            command.append(script)
            env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
            finished = threading.Event()
            watcher = None
            if server and directives["stop-server-on"]:
                signal_file = os.path.join(args.work, directives["stop-server-on"])

                def stop_when_written():
                    while not finished.wait(0.05):
                        if os.path.exists(signal_file):
                            server.stop()
                            return

                watcher = threading.Thread(target=stop_when_written, daemon=True)
                watcher.start()
            try:
                run = subprocess.run(command, cwd=args.work, env=env, capture_output=True, text=True,
                                     timeout=args.timeout)
            except subprocess.TimeoutExpired:
                sys.exit(f"orbilo-drive did not end within {args.timeout} s")
            finally:
                finished.set()
                if watcher:
                    watcher.join()
            stored_missing = [pattern for pattern in directives["stored"]
                              if not glob.glob(os.path.join(storage, pattern))]
            then_run = None
            if directives["then"] and run.returncode == 0:
                # The application again, on the same storage and server: what it kept.
                for key, value in directives["then-settings"]:
                    if not server:
                        sys.exit("then-setting needs the server")
                    server.set(key, value)
                then_command = command[:-1] + [directives["then"]]
                try:
                    then_run = subprocess.run(then_command, cwd=args.work, env=env, capture_output=True, text=True,
                                              timeout=args.timeout)
                except subprocess.TimeoutExpired:
                    sys.exit(f"orbilo-drive did not end within {args.timeout} s ({directives['then']})")
        finally:
            if server:
                server_problem = server.stop()

    sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    failures = []
    if run.returncode != directives["status"]:
        failures.append(f"exit status {run.returncode}, expected {directives['status']}")
    for text in directives["stderr-has"]:
        if text not in run.stderr:
            failures.append(f"standard error lacks {text!r}")
    for name in directives["png"]:
        path = os.path.join(args.work, name)
        try:
            with open(path, "rb") as f:
                if f.read(8) != PNG_SIGNATURE:
                    failures.append(f"{name} is not a PNG file")
        except OSError:
            failures.append(f"{name} was not written")
    expect_file = os.path.splitext(script)[0] + ".expect"
    if os.path.exists(expect_file):
        problem = check_expected(expect_file, run.stdout.splitlines())
        if problem:
            failures.append(problem)
    for pattern in stored_missing:
        failures.append(f"the storage folder holds nothing like {pattern!r}")
    if then_run is not None:
        sys.stdout.write(then_run.stdout)
        sys.stderr.write(then_run.stderr)
        then_name = os.path.basename(directives["then"])
        if then_run.returncode != 0:
            failures.append(f"{then_name}: exit status {then_run.returncode}, expected 0")
        then_expect = os.path.splitext(directives["then"])[0] + ".expect"
        if os.path.exists(then_expect):
            problem = check_expected(then_expect, then_run.stdout.splitlines())
            if problem:
                failures.append(f"{then_name}: {problem}")
    if server_problem:
        failures.append(server_problem)
        print(f"---- the end of {server.log_path}\n{server.tail()}\n----", file=sys.stderr)
    for failure in failures:
        print(f"e2e: {os.path.basename(script)}: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

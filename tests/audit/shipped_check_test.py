#!/usr/bin/env python3
"""The static check of shipped programs names what a program lacks and passes what it has.

    shipped_check_test.py <shipped_check.py> <dist folder> <unshipped program.exe>

The unshipped program is one of the test programs: linked like the product but with no
manifest, no version resource and no icon, and not stripped.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import zipfile


def run(check, folder):
    done = subprocess.run([sys.executable, check, "--installer-version", "1.4.1", folder],
                          capture_output=True, text=True)
    findings = [line.split(": ", 1)[1] for line in done.stdout.splitlines() if ": " in line]
    return done.returncode, findings, done.stderr


def main(argv):
    check, dist, unshipped = argv[1:4]
    with zipfile.ZipFile(os.path.join(dist, "setup.zip")) as z:
        game = z.read("Pebrix.exe")
    setup = os.path.join(dist, "setup.exe")
    failures = []
    cases = [
        # (what, {file in the folder: bytes or a path to copy}, exit status, findings expected
        #  among what is printed, findings that must not be printed)
        ("the shipped installer passes", {"setup.exe": setup}, 0, [], []),
        ("a program with nothing of it", {"setup.exe": unshipped}, 1,
         ["no embedded manifest (resource 1 of type 24)", "no version resource",
          "no program icon"], []),
        ("the installer under the game's name",
         {"Pebrix.exe": setup, "Setup.ini": b"[GENERAL_INFO]\r\nProductVersion=1.4.1\r\n"}, 1,
         ["execution level ['requireAdministrator'], expected asInvoker",
          "the common controls 6 dependency is there, but not wanted",
          "the manifest declares DPI awareness, which this program must not"], []),
        ("the game beside a Setup.ini of another version",
         {"setup.zip": {"Pebrix.exe": game},
          "Setup.ini": b"[GENERAL_INFO]\r\nProductVersion=2.0\r\n"}, 1,
         ["file version 1.0.0.0, expected 2.0.0.0", "FileVersion \"1.0\", expected \"2.0\"",
          "ProductVersion \"1.0\", expected \"2.0\""], []),
        ("a program the check does not know", {"tool.exe": setup}, 1,
         ["a shipped program this check does not know"], []),
    ]
    for what, files, status, expected, unwanted in cases:
        with tempfile.TemporaryDirectory() as temp:
            folder = os.path.join(temp, "shipped")
            os.mkdir(folder)
            for name, content in files.items():
                target = os.path.join(folder, name)
                if isinstance(content, dict):
                    with zipfile.ZipFile(target, "w") as z:
                        for member, data in content.items():
                            z.writestr(member, data)
                elif isinstance(content, bytes):
                    with open(target, "wb") as f:
                        f.write(content)
                else:
                    shutil.copyfile(content, target)
            got_status, findings, stderr = run(check, folder)
            missing = [f for f in expected if f not in findings]
            extra = [f for f in unwanted if f in findings]
            if got_status != status or missing or extra or (status == 0 and findings):
                failures.append(f"{what}: exit {got_status}, expected {status}\n"
                                f"  printed {findings}\n  missing {missing}\n  {stderr.strip()}")
    # An unstripped program: its debug sections are named, whatever else it lacks.
    with tempfile.TemporaryDirectory() as temp:
        shutil.copyfile(unshipped, os.path.join(temp, "hello.exe"))
        got_status, findings, _ = run(check, temp)
        if got_status != 1 or not any(f.startswith("debug sections .debug_") for f in findings):
            failures.append(f"an unstripped program: exit {got_status}, printed {findings}")
    for failure in failures:
        print(failure)
    total = len(cases) + 1
    print(f"{total - len(failures)} of {total} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The import audit rejects what XP lacks and names each offender; it accepts what XP has.

    import_audit_test.py <import_audit.py> <tick_count_64.exe> <zlib_dll.exe> <by_ordinal.exe>
                         <version_dll.exe>
"""

import os
import subprocess
import sys
import tempfile
import zipfile


def run(audit, *programs):
    done = subprocess.run([sys.executable, audit, *programs], capture_output=True, text=True)
    lines = [line for line in done.stdout.splitlines()
             if not line.startswith(("warning: ", "clean: "))]
    return done.returncode, lines, done.stderr


def main(argv):
    audit, tick, zlib, ordinal, version = argv[1:6]
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        # The same program inside an archive, as the shipped game and uninstaller are audited.
        archive = os.path.join(temp, "probes.zip")
        with zipfile.ZipFile(archive, "w") as z:
            z.write(tick, "sub/tick.exe")
        not_a_program = os.path.join(temp, "notes.exe")
        with open(not_a_program, "w") as f:
            f.write("not a program\n")

        cases = [
            # (what, programs, exit status, offender lines in order)
            ("a Vista function", [tick], 1,
             [os.path.basename(tick) + ": KERNEL32.dll!GetTickCount64"]),
            ("a DLL Windows does not ship", [zlib], 1,
             [os.path.basename(zlib) + ": zlib1.dll (not a known DLL)",
              os.path.basename(zlib) + ": zlib1.dll!zlibVersion"]),
            # #17 is a named export taken by ordinal, #10 one without a name, SHELL32 #202 a
            # stub: XP has all three.
            # COMCTL32 is no known DLL: a copy beside the program would be loaded instead.
            ("imports by ordinal", [ordinal], 1,
             [os.path.basename(ordinal) + ": COMCTL32.dll (not a known DLL)",
              os.path.basename(ordinal) + ": COMCTL32.dll!#999"]),
            # Every function is on XP, yet a VERSION.dll beside the program would be loaded.
            ("a system DLL that is not a known DLL", [version], 1,
             [os.path.basename(version) + ": VERSION.dll (not a known DLL)"]),
            ("a program inside an archive", [archive + ":sub/tick.exe"], 1,
             ["tick.exe: KERNEL32.dll!GetTickCount64"]),
            ("every program is audited", [zlib, tick], 1,
             [os.path.basename(zlib) + ": zlib1.dll (not a known DLL)",
              os.path.basename(zlib) + ": zlib1.dll!zlibVersion",
              os.path.basename(tick) + ": KERNEL32.dll!GetTickCount64"]),
            ("not a program", [not_a_program], 2, []),
            ("a member the archive lacks", [archive + ":uninstall.exe"], 2, []),
        ]
        for what, programs, status, offenders in cases:
            got_status, got_lines, stderr = run(audit, *programs)
            if got_status != status or got_lines != offenders:
                failures.append(f"{what}: exit {got_status}, expected {status}\n"
                                f"  printed {got_lines}\n  expected {offenders}\n  {stderr.strip()}")
            elif status == 2 and not stderr.strip():
                failures.append(f"{what}: exit 2 without saying why")
    for failure in failures:
        print(failure)
    print(f"{len(cases) - len(failures)} of {len(cases)} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

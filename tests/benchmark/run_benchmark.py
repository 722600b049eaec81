#!/usr/bin/env python3
"""The on-demand benchmark: setup's silent install against a bare minizip loop, native unzip and,
when `makensis` is on the machine, the comparison installer; the uninstallers against a bare
delete loop; start-up to the first window; and the member lookup curve (see README.md).

run_benchmark.py BUILD_DIR DIST_DIR WORK_DIR [--rounds N] [--payloads P,...] [--update-readme]

Expects a Wine session (WINEPREFIX, DISPLAY, one wineserver); scripts/benchmark.sh sets it up.
Measurements are interleaved: every round runs each payload's contenders in a rotated order, and
ratios are taken within a round, so load from other work on the machine falls on both sides. The
machine's load (the 1-minute average of runnable processes) is read before every timed run and
printed beside each figure, so a figure taken on a busy machine shows as such.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
PAYLOADS = ('big', 'mixed', 'many')
START_PAYLOAD = 'start'  # a small product, for start-up to the first window
LOOKUP_SIZES = (250, 500, 1000, 2000, 4000)
MEMORY_SIZES = (250, 4000)  # lookup archives setup installs for its peak working set
RECORD_PAUSE = 0.05  # setup's pause after every record


def win(path):
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


def wine(work, *args):
    """Runs the benchmark program under Wine; its figures come back through a file, since reading
    a Wine program's output through a pipe waits for Wine's background services."""
    out = os.path.join(work, 'figures.txt')
    with open(out, 'w') as f:
        code = subprocess.run(['wine', os.path.join(BUILD, 'tests/benchmark/pebrix_benchmark.exe'),
                               *args], stdout=f, stderr=subprocess.DEVNULL).returncode
    with open(out) as f:
        lines = [dict(kv.split('=', 1) for kv in line.split()) for line in f if '=' in line]
    if code != 0 or not lines or 'error' in lines[0]:
        sys.exit('benchmark step %s failed (%d): %s' % (args, code, lines))
    return lines


def load_average():
    with open('/proc/loadavg') as f:
        return float(f.read().split()[0])


class HeldWindow:
    """A window of the benchmark program held open from before the first round to after the last
    (see holdWindow in Benchmark.cpp)."""

    def __init__(self, work):
        self.ready = os.path.join(work, 'held-window.ready')
        if os.path.exists(self.ready):
            os.remove(self.ready)
        self.process = subprocess.Popen(
            ['wine', os.path.join(BUILD, 'tests/benchmark/pebrix_benchmark.exe'), 'hold',
             win(self.ready)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while not os.path.exists(self.ready):
            if self.process.poll() is not None or time.monotonic() > deadline:
                sys.exit('the held window did not come up')
            time.sleep(0.05)

    def close(self):
        wine(os.path.dirname(self.ready), 'release')
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def peak_memory(folder, app):
    """setup's peak working set in MiB over a run without a window (unpaced, so 4,000 records
    take seconds, not minutes), read from the host: a Wine process is one host process, the one
    the wine command turns into, and its resident peak (VmHWM) is the working set's. The figure
    only grows, so the last reading before the process ends is its peak."""
    remove(app)
    process = subprocess.Popen(['wine', win(os.path.join(folder, 'setup.exe')), '/VERYSILENT'],
                               cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    while process.poll() is None:
        try:
            with open('/proc/%d/status' % process.pid) as f:
                for line in f:
                    if line.startswith('VmHWM:'):
                        peak = max(peak, int(line.split()[1]))
        except (OSError, ValueError):
            pass
        time.sleep(0.01)
    if process.returncode != 0 or peak == 0:
        sys.exit('setup in %s failed (%d) or its memory could not be read' %
                 (folder, process.returncode))
    remove(app)
    return peak / 1024.0


def remove(path):
    shutil.rmtree(path, ignore_errors=True)


def setup_folder(work, payload, archive, uninstaller, silent=True):
    """setup.exe as shipped, its English texts, the payload as setup.zip and a Setup.ini with one
    folder record per folder and one file record per member: silent, or the wizard from its
    Welcome page (for start-up)."""
    folder = os.path.join(work, 'setup_' + payload)
    app = os.path.join(work, 'app_' + payload)
    os.makedirs(folder, exist_ok=True)
    for name in ('setup.exe', 'English.dat'):
        shutil.copy(os.path.join(DIST, name), folder)
    # The payload with the uninstaller of this build added, so that the installation made from
    # it can be removed by the program as shipped.
    target = os.path.join(folder, 'setup.zip')
    if os.path.exists(target):
        os.remove(target)
    shutil.copy(archive, target)
    with zipfile.ZipFile(target, 'a') as zf:
        zf.write(uninstaller, 'uninstall.exe')
    with zipfile.ZipFile(target) as zf:
        members = [i.filename for i in zf.infolist() if not i.filename.endswith('/')]
    folders = sorted({os.path.dirname(m) for m in members if '/' in m})
    lines = ['[GENERAL_INFO]', 'ProductName=Pebrix Benchmark ' + payload, 'ProductVersion=1.0',
             '[SETUP_INFO]', 'SetupType=%d' % (1 if silent else 0),
             'DefaultInstallationPath=' + win(app),
             # Only the payload that is removed again gets an uninstall entry.
             'EnableUninstaller=' + ('Y' if payload == 'many' else 'N'),
             'DefaultSetupLanguage=English', 'SetupLanguages=English', 'RequiredDiskSpace=0',
             '[DIALOGS]', 'SplashWindow=N', 'SetupWindow=N',
             'WelcomeDialog=' + ('N' if silent else 'Y'),
             '[FINISH_DIALOG]', 'Show_ViewReadme_CheckBox=no', 'Show_RunApplication_CheckBox=no',
             '[APPLICATION_FOLDERS]', '%AppDir%']
    lines += ['%AppDir%\\' + f.replace('/', '\\') for f in folders]
    lines += ['[APPLICATION_FILES]']
    lines += ['x,%s,%%AppDir%%\\%s,0,0' % (m, m.replace('/', '\\')) for m in members]
    lines += ['[END]', '']
    with open(os.path.join(folder, 'Setup.ini'), 'wb') as f:
        f.write('\r\n'.join(lines).encode('latin-1'))
    return folder, app, (1 + len(folders) + len(members)) * RECORD_PAUSE


def comparison_installer(work, payload, archive):
    """The comparison installer for the same members as setup.zip (uninstall.exe included): one
    File line per member in its folder, deflate like setup.zip, an uninstaller that deletes
    every file and folder by name. Built with makensis; kept while setup.zip is older."""
    exe = os.path.join(work, 'comparison_%s.exe' % payload)
    if os.path.exists(exe) and os.path.getmtime(exe) >= os.path.getmtime(archive):
        return exe
    source = os.path.join(work, 'comparison_%s_files' % payload)
    remove(source)
    with zipfile.ZipFile(archive) as zf:
        zf.extractall(source)
        members = [i.filename for i in zf.infolist() if not i.filename.endswith('/')]
    by_folder = {}
    for m in members:
        by_folder.setdefault(os.path.dirname(m), []).append(m)
    script = ['Unicode false', 'SetCompressor zlib', 'RequestExecutionLevel user',
              'Name "Pebrix Benchmark %s"' % payload, 'OutFile "%s"' % exe,
              'InstallDir "%s"' % win(os.path.join(work, 'comparison_app_' + payload)),
              'Page directory', 'Page instfiles', 'Section']
    for folder in sorted(by_folder):
        script.append('SetOutPath "$INSTDIR%s"' % ('\\' + folder.replace('/', '\\')
                                                  if folder else ''))
        script += ['File "%s"' % os.path.join(source, m) for m in by_folder[folder]]
    script += ['WriteUninstaller "$INSTDIR\\uninst.exe"', 'SectionEnd', 'Section "Uninstall"']
    script += ['Delete "$INSTDIR\\%s"' % m.replace('/', '\\') for m in members]
    script += ['RMDir "$INSTDIR\\%s"' % f.replace('/', '\\')
               for f in sorted(by_folder, reverse=True) if f]
    script += ['Delete "$INSTDIR\\uninst.exe"', 'RMDir "$INSTDIR"', 'SectionEnd', '']
    nsi = os.path.join(work, 'comparison_%s.nsi' % payload)
    with open(nsi, 'w') as f:
        f.write('\n'.join(script))
    with open(os.path.join(work, 'makensis.log'), 'w') as log:
        subprocess.run(['makensis', '-V2', nsi], check=True, stdout=log, stderr=log)
    remove(source)
    return exe


def spread(values):
    return '%.3g (%.3g-%.3g)' % (statistics.median(values), min(values), max(values))


def load_text(values):
    return '%.1f (%.1f-%.1f)' % (statistics.median(values), min(values), max(values))


def main():
    global BUILD, DIST
    parser = argparse.ArgumentParser()
    parser.add_argument('build')
    parser.add_argument('dist')
    parser.add_argument('work')
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--payloads', default=','.join(PAYLOADS),
                        help='comma-separated subset, for quick runs while working on one')
    parser.add_argument('--update-readme', action='store_true')
    args = parser.parse_args()
    chosen = tuple(p for p in PAYLOADS if p in args.payloads.split(','))
    if not chosen:
        parser.error('--payloads: choose from ' + ','.join(PAYLOADS))
    if args.update_readme and chosen != PAYLOADS:
        parser.error('--update-readme needs every payload')
    BUILD, DIST, work = args.build, args.dist, os.path.abspath(args.work)
    payload_dir = os.path.join(work, 'payloads')
    with zipfile.ZipFile(os.path.join(DIST, 'setup.zip')) as zf:
        os.makedirs(work, exist_ok=True)
        uninstaller = zf.extract('uninstall.exe', work)
    subprocess.run([sys.executable, os.path.join(HERE, 'make_payloads.py'), payload_dir],
                   check=True)
    # The comparison installer is optional: without makensis its columns are left out.
    comparing = shutil.which('makensis') is not None

    results = {}  # (payload, contender) -> list of per-round figures
    loads = {}  # the same keys -> the machine's load before each of those runs
    def add(key, value, load):
        results.setdefault(key, []).append(value)
        loads.setdefault(key, []).append(load)

    folders = {p: setup_folder(work, p, os.path.join(payload_dir, p + '.zip'), uninstaller)
               for p in chosen}
    start_folder = setup_folder(work, START_PAYLOAD,
                                os.path.join(payload_dir, START_PAYLOAD + '.zip'), uninstaller,
                                silent=False)[0]
    comparison = {}
    if comparing:
        for p in chosen + (START_PAYLOAD,):
            archive = os.path.join(folders[p][0] if p in folders else start_folder, 'setup.zip')
            comparison[p] = comparison_installer(work, p, archive)

    memory_folders = {n: setup_folder(work, 'lookup_%d' % n,
                                      os.path.join(payload_dir, 'lookup_%d.zip' % n), uninstaller)
                      for n in MEMORY_SIZES}

    held = HeldWindow(work)
    try:
        for r in range(args.rounds):
            for payload in chosen:
                run_round(r, payload, folders[payload], comparison.get(payload), work, add)
            starters = [('setup', [win(os.path.join(start_folder, 'setup.exe'))])]
            if comparing:
                starters.append(('comparison', [win(comparison[START_PAYLOAD])]))
            for name, command in starters[r % len(starters):] + starters[:r % len(starters)]:
                load = load_average()
                fig = wine(work, 'window', win(start_folder), *command)[0]
                add(('start', name), float(fig['wall']), load)
            load = load_average()
            lookup = wine(work, 'lookup', *[win(os.path.join(payload_dir, 'lookup_%d.zip' % n))
                                            for n in LOOKUP_SIZES])
            for n, fig in zip(LOOKUP_SIZES, lookup):
                add(('lookup', n), float(fig['per_member']) * 1e6, load)
                add(('lookup open', n), float(fig['open']), load)
            for n in MEMORY_SIZES:
                load = load_average()
                add(('memory', n), peak_memory(*memory_folders[n][:2]), load)
            print('round %d of %d done' % (r + 1, args.rounds), file=sys.stderr)
    finally:
        held.close()

    text = report(args.rounds, chosen, comparing, results, loads)
    print(text)
    if args.update_readme:
        readme = os.path.join(HERE, 'README.md')
        with open(readme) as f:
            body = f.read()
        head, rest = body.split('<!-- figures -->', 1)
        tail = rest.split('<!-- /figures -->', 1)[1]
        stamp = time.strftime('%Y-%m-%d')
        with open(readme, 'w') as f:
            f.write('%s<!-- figures -->\nMeasured %s.\n\n%s\n<!-- /figures -->%s' %
                    (head, stamp, text, tail))


def run_round(r, payload, setup, comparison, work, add):
    """One round of one payload: every contender once, in an order rotated by the round."""
    folder, app, pacing = setup
    archive = os.path.join(folder, 'setup.zip')  # the same members as setup extracts
    contenders = ['setup', 'bare', 'unzip'] + (['comparison'] if comparison else [])
    contenders = contenders[r % len(contenders):] + contenders[:r % len(contenders)]
    for contender in contenders:
        target = os.path.join(work, contender + '_' + payload)
        if contender == 'setup':
            target = app
        remove(target)
        load = load_average()
        if contender == 'setup':
            fig = wine(work, 'setup', win(folder), win(app))[0]
            add((payload, 'setup'), float(fig['wall']) - pacing, load)
            add((payload, 'setup first'), float(fig['first']), load)
            if payload == 'many':
                load = load_average()
                fig = wine(work, 'uninstall', win(app))[0]
                add(('many', 'uninstall'), float(fig['wall']) - float(fig['pacing']), load)
                add(('many', 'uninstall lines'), int(fig['lines']), load)
        elif contender == 'bare':
            fig = wine(work, 'bare', win(archive), win(target))[0]
            add((payload, 'bare'), float(fig['wall']), load)
            add((payload, 'bare first'), float(fig['first']), load)
            if payload == 'many':
                load = load_average()
                fig = wine(work, 'delete', win(target))[0]
                add(('many', 'delete'), float(fig['wall']), load)
        elif contender == 'comparison':
            # Silent, into the given folder: /D= must be the last argument, unquoted.
            fig = wine(work, 'program', win(work), win(target), win(comparison), '/S',
                       '/D=' + win(target))[0]
            add((payload, 'comparison'), float(fig['wall']), load)
            add((payload, 'comparison first'), float(fig['first']), load)
            if payload == 'many':
                # _?= runs the uninstaller where it lies and waits for it, as the bare loop's
                # process is waited for; it leaves itself and the folder.
                load = load_average()
                fig = wine(work, 'program', win(work), win(target),
                           win(os.path.join(target, 'uninst.exe')), '/S',
                           '_?=' + win(target) + '\\')[0]
                add(('many', 'comparison uninstall'), float(fig['wall']), load)
        else:
            start = time.monotonic()
            subprocess.run(['unzip', '-qo', archive, '-d', target], check=True)
            add((payload, 'unzip'), time.monotonic() - start, load)
        remove(target)


def report(rounds, chosen, comparing, results, loads):
    def ratios(a, b):
        return [x / y for x, y in zip(results[a], results[b])]

    def load(*keys):
        return load_text([v for k in keys for v in loads[k]])

    out = ['Medians of %d interleaved rounds, (min-max) in brackets; seconds of work beside the '
           'pacing (setup: 50 ms per record; uninstaller: 200 ms per stage and key). *Load* is '
           "the machine's 1-minute load average before the row's timed runs, on %d CPUs."
           % (rounds, os.cpu_count()), '']
    cmp_head = ' comparison installer | comparison / bare loop |' if comparing else ''
    cmp_rule = '---|---|' if comparing else ''
    out += ['| payload | setup | bare loop | native unzip |%s setup / bare loop | '
            'first file: setup, bare loop | load |' % cmp_head,
            '|---|---|---|---|%s---|---|---|' % cmp_rule]
    for p in chosen:
        cmp_cells = ''
        keys = [(p, 'setup'), (p, 'bare'), (p, 'unzip')]
        if comparing:
            cmp_cells = ' %s | %s |' % (spread(results[(p, 'comparison')]),
                                        spread(ratios((p, 'comparison'), (p, 'bare'))))
            keys.append((p, 'comparison'))
        out.append('| %s | %s | %s | %s |%s **%s** | %s, %s | %s |' % (
            p, spread(results[(p, 'setup')]), spread(results[(p, 'bare')]),
            spread(results[(p, 'unzip')]), cmp_cells,
            spread(ratios((p, 'setup'), (p, 'bare'))),
            spread(results[(p, 'setup first')]), spread(results[(p, 'bare first')]),
            load(*keys)))
    if 'many' in chosen:
        out += ['', '| removal of many | seconds | / bare delete loop | load |',
                '|---|---|---|---|',
                '| uninstaller | %s | **%s** | %s |' % (
                    spread(results[('many', 'uninstall')]),
                    spread(ratios(('many', 'uninstall'), ('many', 'delete'))),
                    load(('many', 'uninstall'))),
                '| bare delete loop (2,001 files, 11 folders) | %s | 1 | %s |' % (
                    spread(results[('many', 'delete')]), load(('many', 'delete')))]
        # What the uninstaller spends on a line of the log beyond deleting its file or folder,
        # within each round.
        per_line = [(u - d) / n * 1e3 for u, d, n in zip(results[('many', 'uninstall')],
                                                        results[('many', 'delete')],
                                                        results[('many', 'uninstall lines')])]
        own_cost = ['', "The uninstaller's own cost per line beside the file operation "
                    '(its work less the delete loop\'s, over the %d lines of [APPFILES] and '
                    '[APPDIR]): **%s ms**' % (results[('many', 'uninstall lines')][0],
                                              spread(per_line))]
        if comparing:
            out.append('| comparison uninstaller (with its start) | %s | %s | %s |' % (
                spread(results[('many', 'comparison uninstall')]),
                spread(ratios(('many', 'comparison uninstall'), ('many', 'delete'))),
                load(('many', 'comparison uninstall'))))
    if 'many' in chosen:
        out += own_cost
    out += ['', '| start-up to the first window | seconds | load |', '|---|---|---|',
            '| setup (its Welcome page) | %s | %s |' % (spread(results[('start', 'setup')]),
                                                        load(('start', 'setup')))]
    if comparing:
        out += ['| comparison installer (its first page) | %s | %s |' % (
                    spread(results[('start', 'comparison')]), load(('start', 'comparison'))),
                '| setup / comparison installer | **%s** | |' % spread(
                    ratios(('start', 'setup'), ('start', 'comparison')))]
    out += ['', '| members | open (s) | lookup per member (us) | load |', '|---|---|---|---|']
    for n in LOOKUP_SIZES:
        out.append('| %d | %s | %s | %s |' % (n, spread(results[('lookup open', n)]),
                                              spread(results[('lookup', n)]),
                                              load(('lookup', n))))
    out.append('')
    out.append('Lookup per member, 2,000 / 500 members: **%s**; 4,000 / 250 members: **%s**' %
               (spread(ratios(('lookup', 2000), ('lookup', 500))),
                spread(ratios(('lookup', 4000), ('lookup', 250)))))
    out += ['', "| members installed (no window, unpaced) | setup's peak working set (MiB) | load |",
            '|---|---|---|']
    for n in MEMORY_SIZES:
        out.append('| %d | %s | %s |' % (n, spread(results[('memory', n)]),
                                         load(('memory', n))))
    out.append('')
    out.append('Peak working set, %d / %d members: **%s**' % (
        MEMORY_SIZES[-1], MEMORY_SIZES[0],
        spread(ratios(('memory', MEMORY_SIZES[-1]), ('memory', MEMORY_SIZES[0])))))
    return '\n'.join(out)


if __name__ == '__main__':
    main()

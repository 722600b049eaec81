#!/usr/bin/env python3
"""The on-demand benchmark: setup's silent install against a bare minizip loop and native unzip,
the uninstaller against a bare delete loop, and the member lookup curve (see README.md).

run_benchmark.py BUILD_DIR DIST_DIR WORK_DIR [--rounds N] [--payloads P,...] [--update-readme]

Expects a Wine session (WINEPREFIX, DISPLAY, one wineserver); scripts/benchmark.sh sets it up.
Measurements are interleaved: every round runs each payload's contenders in a rotated order, and
ratios are taken within a round, so load from other work on the machine falls on both sides.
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
LOOKUP_SIZES = (250, 500, 1000, 2000, 4000)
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


def remove(path):
    shutil.rmtree(path, ignore_errors=True)


def setup_folder(work, payload, archive, uninstaller):
    """setup.exe as shipped, its English texts, the payload as setup.zip and a silent Setup.ini
    with one folder record per folder and one file record per member."""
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
             '[SETUP_INFO]', 'SetupType=1', 'DefaultInstallationPath=' + win(app),
             # Only the payload that is removed again gets an uninstall entry.
             'EnableUninstaller=' + ('Y' if payload == 'many' else 'N'),
             'DefaultSetupLanguage=English', 'SetupLanguages=English', 'RequiredDiskSpace=0',
             '[DIALOGS]', 'SplashWindow=N', 'SetupWindow=N',
             '[FINISH_DIALOG]', 'Show_ViewReadme_CheckBox=no', 'Show_RunApplication_CheckBox=no',
             '[APPLICATION_FOLDERS]', '%AppDir%']
    lines += ['%AppDir%\\' + f.replace('/', '\\') for f in folders]
    lines += ['[APPLICATION_FILES]']
    lines += ['x,%s,%%AppDir%%\\%s,0,0' % (m, m.replace('/', '\\')) for m in members]
    lines += ['[END]', '']
    with open(os.path.join(folder, 'Setup.ini'), 'wb') as f:
        f.write('\r\n'.join(lines).encode('latin-1'))
    return folder, app, (1 + len(folders) + len(members)) * RECORD_PAUSE


def spread(values):
    return '%.3g (%.3g-%.3g)' % (statistics.median(values), min(values), max(values))


def main():
    global BUILD, DIST
    parser = argparse.ArgumentParser()
    parser.add_argument('build')
    parser.add_argument('dist')
    parser.add_argument('work')
    parser.add_argument('--rounds', type=int, default=3)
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

    results = {}  # (payload, contender) -> list of per-round figures
    def add(key, value):
        results.setdefault(key, []).append(value)

    wine(work, 'warmup')
    folders = {p: setup_folder(work, p, os.path.join(payload_dir, p + '.zip'), uninstaller)
               for p in chosen}
    for r in range(args.rounds):
        for payload in chosen:
            folder, app, pacing = folders[payload]
            archive = os.path.join(folder, 'setup.zip')  # the same members as setup extracts
            bare_target = os.path.join(work, 'bare_' + payload)
            unzip_target = os.path.join(work, 'unzip_' + payload)
            contenders = ['setup', 'bare', 'unzip']
            contenders = contenders[r % 3:] + contenders[:r % 3]
            for contender in contenders:
                if contender == 'setup':
                    remove(app)
                    fig = wine(work, 'setup', win(folder), win(app))[0]
                    add((payload, 'setup'), float(fig['wall']) - pacing)
                    add((payload, 'setup first'), float(fig['first']))
                    if payload == 'many':
                        fig = wine(work, 'uninstall', win(app))[0]
                        add(('many', 'uninstall'), float(fig['wall']) - float(fig['pacing']))
                    remove(app)
                elif contender == 'bare':
                    remove(bare_target)
                    fig = wine(work, 'bare', win(archive), win(bare_target))[0]
                    add((payload, 'bare'), float(fig['wall']))
                    add((payload, 'bare first'), float(fig['first']))
                    if payload == 'many':
                        fig = wine(work, 'delete', win(bare_target))[0]
                        add(('many', 'delete'), float(fig['wall']))
                    remove(bare_target)
                else:
                    remove(unzip_target)
                    start = time.monotonic()
                    subprocess.run(['unzip', '-qo', archive, '-d', unzip_target], check=True)
                    add((payload, 'unzip'), time.monotonic() - start)
                    remove(unzip_target)
        lookup = wine(work, 'lookup', *[win(os.path.join(payload_dir, 'lookup_%d.zip' % n))
                                        for n in LOOKUP_SIZES])
        for n, fig in zip(LOOKUP_SIZES, lookup):
            add(('lookup', n), float(fig['per_member']) * 1e6)
            add(('lookup open', n), float(fig['open']))
        print('round %d of %d done' % (r + 1, args.rounds), file=sys.stderr)

    def ratios(a, b):
        return [x / y for x, y in zip(results[a], results[b])]

    out = ['Medians of %d interleaved rounds, (min-max) in brackets; seconds of work beside the '
           'pacing (setup: 50 ms per record; uninstaller: 200 ms per stage and key).' % args.rounds,
           '', '| payload | setup | bare loop | native unzip | setup / bare loop | '
           'first file: setup, bare loop |', '|---|---|---|---|---|---|']
    for p in chosen:
        out.append('| %s | %s | %s | %s | **%s** | %s, %s |' % (
            p, spread(results[(p, 'setup')]), spread(results[(p, 'bare')]),
            spread(results[(p, 'unzip')]), spread(ratios((p, 'setup'), (p, 'bare'))),
            spread(results[(p, 'setup first')]), spread(results[(p, 'bare first')])))
    if 'many' in chosen:
        out += ['', '| removal of many | uninstaller | bare delete loop | '
                'uninstaller / delete loop |', '|---|---|---|---|',
                '| 2,001 files, 11 folders | %s | %s | **%s** |' % (
                    spread(results[('many', 'uninstall')]), spread(results[('many', 'delete')]),
                    spread(ratios(('many', 'uninstall'), ('many', 'delete'))))]
    out += ['', '| members | open (s) | lookup per member (us) |', '|---|---|---|']
    for n in LOOKUP_SIZES:
        out.append('| %d | %s | %s |' % (n, spread(results[('lookup open', n)]),
                                         spread(results[('lookup', n)])))
    out.append('')
    out.append('Lookup per member, 2,000 / 500 members: **%s**' %
               spread(ratios(('lookup', 2000), ('lookup', 500))))
    text = '\n'.join(out)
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


if __name__ == '__main__':
    main()

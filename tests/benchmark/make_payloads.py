#!/usr/bin/env python3
"""Builds the benchmark's archives: make_payloads.py OUTDIR

big.zip (5 x 40 MiB), mixed.zip (200 files of 1 KiB to 1 MiB), many.zip (2,000 x 8 KiB in 10
folders), start.zip (a small product of 10 x 100 KiB, for start-up to the first window) and
lookup_N.zip (N x 1 KiB for the lookup curve). Data is half random and half text,
so deflate works about as hard as on a real product. Archives already there are kept (the
uninstaller, which changes with every build, is added to a copy by run_benchmark.py).
"""
import os
import random
import sys
import zipfile

MIB = 1024 * 1024
LOOKUP_SIZES = (250, 500, 1000, 2000, 4000)


def data(rng, size):
    random_part = rng.randbytes(size // 2)
    text = b'The ball rolls past the flag and stops at the edge of the green. '
    text_part = (text * (size // len(text) + 1))[:size - len(random_part)]
    return random_part + text_part


def write(path, members):
    if os.path.exists(path):
        return
    partial = path + '.part'
    with zipfile.ZipFile(partial, 'w', zipfile.ZIP_DEFLATED) as zf:
        for name, payload in members:
            zf.writestr(zipfile.ZipInfo(name, date_time=(2024, 5, 1, 12, 0, 0)), payload,
                        compress_type=zipfile.ZIP_DEFLATED)
    os.replace(partial, path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(16)
    write(os.path.join(out, 'big.zip'),
          ((f'data/part{i}.bin', data(rng, 40 * MIB)) for i in range(5)))
    sizes = [int(1024 * (1024 ** (i / 199))) for i in range(200)]  # 1 KiB .. 1 MiB, geometric
    rng.shuffle(sizes)
    write(os.path.join(out, 'mixed.zip'),
          ((f'files{i % 8}/item{i:03d}.dat', data(rng, s)) for i, s in enumerate(sizes)))
    write(os.path.join(out, 'many.zip'),
          ((f'folder{i % 10}/file{i:04d}.dat', data(rng, 8192)) for i in range(2000)))
    write(os.path.join(out, 'start.zip'),
          ((f'item{i}.dat', data(rng, 100 * 1024)) for i in range(10)))
    for n in LOOKUP_SIZES:
        write(os.path.join(out, f'lookup_{n}.zip'),
              ((f'sub{i % 16}/member{i:05d}.txt', data(rng, 1024)) for i in range(n)))


if __name__ == '__main__':
    main()

"""The game's four short sounds, synthesised: the club striking the ball, the ball dropping into
the cup, a chime for the course view and a little tune for the title."""

import math
import random
import struct
import wave

RATE = 22050


def _write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 / peak
    frames = b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def _silence(seconds):
    return [0.0] * int(RATE * seconds)


def _add(buf, at, samples):
    start = int(at * RATE)
    need = start + len(samples) - len(buf)
    if need > 0:
        buf.extend([0.0] * need)
    for i, s in enumerate(samples):
        buf[start + i] += s


def _fade_edges(buf):
    n = min(len(buf), int(0.004 * RATE))
    for i in range(n):
        buf[-1 - i] *= i / n
    return buf


def club_hit(path):
    rnd = random.Random(7)
    out = []
    n = int(0.32 * RATE)
    for i in range(n):
        t = i / RATE
        click = (rnd.random() * 2 - 1) * math.exp(-t * 400)
        tock = (math.sin(2 * math.pi * 1750 * t) * 0.7 + math.sin(2 * math.pi * 2950 * t) * 0.35) * math.exp(-t * 55)
        body = math.sin(2 * math.pi * 420 * t) * 0.4 * math.exp(-t * 30)
        out.append(click * 0.8 + tock + body)
    _write(path, _fade_edges(out))


def _knock(strength, pitch):
    out = []
    for i in range(int(0.09 * RATE)):
        t = i / RATE
        out.append(strength * (math.sin(2 * math.pi * pitch * t) + 0.5 * math.sin(2 * math.pi * pitch * 2.7 * t))
                   * math.exp(-t * 70))
    return out


def ball_in_cup(path):
    buf = _silence(0.75)
    # The ball rattles round the cup with ever shorter bounces, then settles.
    for at, strength, pitch in [(0.0, 1.0, 980), (0.16, 0.7, 1040), (0.27, 0.5, 1010),
                                (0.35, 0.35, 1060), (0.40, 0.25, 1020), (0.44, 0.15, 1000)]:
        _add(buf, at, _knock(strength, pitch))
    plop = []
    for i in range(int(0.2 * RATE)):
        t = i / RATE
        f = 240 - 120 * t / 0.2
        plop.append(0.6 * math.sin(2 * math.pi * f * t) * math.exp(-t * 18))
    _add(buf, 0.48, plop)
    _write(path, _fade_edges(buf))


def _bell(freq, seconds, strength=1.0):
    out = []
    partials = [(1.0, 1.0), (2.76, 0.4), (5.4, 0.2), (0.5, 0.3)]
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = min(1.0, t / 0.004) * math.exp(-t * 3.2)
        out.append(strength * env * sum(a * math.sin(2 * math.pi * freq * m * t) * math.exp(-t * m)
                                        for m, a in partials))
    return out


def start_chime(path):
    buf = _silence(1.1)
    _add(buf, 0.0, _bell(1318.5, 1.0))        # E6
    _add(buf, 0.12, _bell(1975.5, 0.95, 0.8))  # B6
    _write(path, _fade_edges(buf))


def _marimba(freq, seconds, strength=1.0):
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = min(1.0, t / 0.003) * math.exp(-t * 6)
        out.append(strength * env * (math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(2 * math.pi * freq * 4 * t) * math.exp(-t * 20)))
    return out


def little_tune(path):
    def note(n):
        return 440.0 * 2 ** ((n - 69) / 12.0)
    beat = 0.21
    melody = [(72, 1), (76, 1), (79, 1), (84, 2), (81, 1), (79, 1), (76, 2), (77, 1), (79, 1),
              (81, 1), (79, 1), (76, 1), (74, 1), (72, 3)]
    bass = [(48, 4), (53, 4), (55, 4), (48, 4)]
    buf = _silence(0.2)
    t = 0.0
    for n, length in melody:
        _add(buf, t, _marimba(note(n), 0.6, 0.8))
        t += length * beat
    t = 0.0
    for n, length in bass:
        _add(buf, t, _marimba(note(n), 1.0, 0.55))
        _add(buf, t + 2 * beat, _marimba(note(n + 7), 0.6, 0.3))
        t += length * beat
    _write(path, _fade_edges(buf))

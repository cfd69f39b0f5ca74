#!/usr/bin/env python3
"""Synthesises the game's sound effects and its music loop into assets/Sound/ as WAV files.

Standard library only; every sound is made from sine, square and noise voices with short
envelopes, so the files stay small and nothing is sampled. Run it again after changing a
recipe and commit the results.
"""
import math
import os
import random
import struct
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'Sound')
RATE = 22050


def env(t, length, attack=0.005, release=None):
    release = length * 0.6 if release is None else release
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freq, length, wave_kind='sine', slide=0.0, volume=0.5, rate=RATE):
    out = []
    phase = 0.0
    n = int(length * rate)
    for i in range(n):
        t = i / rate
        f = freq + slide * t / length
        phase += 2 * math.pi * f / rate
        if wave_kind == 'square':
            s = 1.0 if math.sin(phase) >= 0 else -1.0
            s *= 0.5
        elif wave_kind == 'tri':
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:
            s = math.sin(phase)
        out.append(s * env(t, length) * volume)
    return out


def noise(length, volume=0.3, rate=RATE, seed=1):
    rnd = random.Random(seed)
    n = int(length * rate)
    return [rnd.uniform(-1, 1) * env(i / rate, length, 0.002, length * 0.9) * volume for i in range(n)]


def seq(*parts, gap=0.0, rate=RATE):
    out = []
    for p in parts:
        out += p + [0.0] * int(gap * rate)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def save(name, samples, rate=RATE, level=0.9):
    os.makedirs(OUT, exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = level / peak
    with wave.open(os.path.join(OUT, name + '.wav'), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b''.join(struct.pack('<h', int(s * scale * 32767)) for s in samples))


def music():
    # Four bars of a gentle farmyard waltz-ish loop: plucked triangle melody over soft bass.
    rate = 11025
    beat = 0.45
    melody = [67, 71, 74, 71, 72, 76, 74, 72, 71, 74, 79, 74, 72, 71, 69, 67]
    bass = [43, 43, 48, 48, 47, 47, 43, 43]
    def midi(m):
        return 440.0 * 2 ** ((m - 69) / 12)
    lead = []
    for m in melody:
        lead += tone(midi(m), beat, 'tri', volume=0.22, rate=rate)
    low = []
    for m in bass:
        low += tone(midi(m), beat * 2, 'sine', volume=0.25, rate=rate)
    return mix(lead, low), rate


def main():
    save('merge', seq(tone(523, 0.08, 'tri'), tone(659, 0.08, 'tri'), tone(784, 0.16, 'tri')))
    save('egg', tone(1400, 0.06, 'sine', slide=-500, volume=0.4))
    save('coin', seq(tone(988, 0.05, 'square', volume=0.25), tone(1319, 0.14, 'square', volume=0.25)))
    save('purchase', mix(seq(tone(660, 0.07, 'tri'), tone(880, 0.15, 'tri')), noise(0.05, 0.1)))
    save('levelup', seq(*(tone(f, 0.09, 'square', volume=0.22) for f in (523, 659, 784, 1047)),
                        tone(1047, 0.25, 'tri', volume=0.3)))
    save('button', tone(700, 0.035, 'sine', slide=-200, volume=0.35))
    save('truck', mix(tone(90, 0.5, 'square', slide=20, volume=0.18), noise(0.5, 0.12, seed=3),
                      seq([0.0] * int(0.3 * RATE), tone(520, 0.1, 'square', volume=0.15),
                          tone(520, 0.12, 'square', volume=0.15), gap=0.04)))
    save('gift', mix(noise(0.12, 0.2, seed=7), seq([0.0] * int(0.06 * RATE),
                     tone(784, 0.08, 'sine'), tone(1175, 0.2, 'sine'))))
    samples, rate = music()
    save('music', samples, rate, level=0.3)  # quiet: it plays under everything
    for f in sorted(os.listdir(OUT)):
        print(f, os.path.getsize(os.path.join(OUT, f)))


if __name__ == '__main__':
    main()

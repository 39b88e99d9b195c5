#!/usr/bin/env python3
"""Synthesises the game's sound effects and background loop into assets/Sound/.

Standard library only. Every sound is 16-bit mono PCM at 22050 Hz, scaled to a peak of
about -2 dBFS or to a common loudness, whichever is quieter, with short fades so nothing
clicks. The random sources are seeded, so a run writes the same files every time.

    tools/make-sounds.py            # writes assets/Sound/*.wav next to this repository
    tools/make-sounds.py OUT_DIR    # writes them somewhere else
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.8
# Loudness cap: long sustained sounds would otherwise sound much louder than short blips.
LOUDNESS = 0.22


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def envelope(n, attack, release, curve=3.0):
    """Fast attack, exponential-ish release over the whole note (seconds)."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            g = i / a
        else:
            g = 1.0
        tail = n - i
        if tail < r:
            g *= (tail / r) ** curve
        out.append(g)
    return out


def add(buf, samples, start_sec, gain=1.0, wrap=False):
    """Mixes `samples` into `buf` at `start_sec`; with wrap the overflow continues at 0."""
    start = int(round(start_sec * RATE))
    n = len(buf)
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += s * gain


def tone(freq, seconds, shape="sine", attack=0.005, release=None, vibrato=0.0, vib_rate=6.0, sweep_to=None):
    n = int(round(seconds * RATE))
    env = envelope(n, attack, release if release is not None else seconds * 0.8)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / max(1, n - 1))
        f *= 1.0 + vibrato * math.sin(2 * math.pi * vib_rate * t)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "square":
            # A few odd harmonics: a soft square without harsh aliasing.
            v = sum(math.sin(2 * math.pi * p * k) / k for k in (1, 3, 5, 7)) * 0.9
        elif shape == "saw":
            v = sum(math.sin(2 * math.pi * p * k) / k for k in range(1, 9)) * 0.6
        else:
            raise ValueError(shape)
        out.append(v * env[i])
    return out


def noise(seconds, rng, cutoff_from=6000.0, cutoff_to=None, attack=0.002, release=None):
    """White noise through a one-pole low-pass whose cutoff may sweep."""
    n = int(round(seconds * RATE))
    env = envelope(n, attack, release if release is not None else seconds * 0.9, curve=2.0)
    out = []
    y = 0.0
    for i in range(n):
        c = cutoff_from if cutoff_to is None else cutoff_from * (cutoff_to / cutoff_from) ** (i / max(1, n - 1))
        k = 1.0 - math.exp(-2 * math.pi * c / RATE)
        y += k * (rng.uniform(-1, 1) - y)
        out.append(y * env[i])
    return out


def fade(buf, seconds=0.004):
    n = min(len(buf) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / n
        buf[i] *= g
        buf[-1 - i] *= g
    return buf


def normalise(buf, peak=PEAK, loudness=LOUDNESS):
    m = max(1e-9, max(abs(s) for s in buf))
    rms = max(1e-9, math.sqrt(sum(s * s for s in buf) / len(buf)))
    g = min(peak / m, loudness / rms)
    return [s * g for s in buf]


def note(name):
    """'A4' -> Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + (octave - 4) * 12) / 12)


# ---- the sounds ------------------------------------------------------------------------

def button(rng):
    buf = silence(0.09)
    add(buf, tone(note("E6"), 0.06, "sine", attack=0.001, sweep_to=note("A6")), 0.0)
    add(buf, tone(note("E5"), 0.05, "triangle", attack=0.001), 0.0, gain=0.4)
    return buf


def die_enemy(rng):
    buf = silence(0.5)
    add(buf, tone(620, 0.42, "triangle", attack=0.003, sweep_to=140, vibrato=0.04, vib_rate=18), 0.0)
    add(buf, noise(0.06, rng, 3000), 0.0, gain=0.5)
    return buf


def weapon_drill(rng):
    seconds = 0.8
    buf = silence(seconds)
    n = len(buf)
    drone = tone(95, seconds, "saw", attack=0.02, release=0.08)
    grit = noise(seconds, rng, 2500, attack=0.02, release=0.08)
    for i in range(n):
        wobble = 0.65 + 0.35 * math.sin(2 * math.pi * 28 * i / RATE)
        buf[i] = (drone[i] * 0.8 + grit[i] * 0.5) * wobble
    return buf


def win(rng):
    buf = silence(1.1)
    for i, (n_, start, length) in enumerate([("C5", 0.0, 0.14), ("E5", 0.12, 0.14), ("G5", 0.24, 0.14), ("C6", 0.36, 0.6)]):
        add(buf, tone(note(n_), length, "square", attack=0.004, release=length * 0.7), start, gain=0.6)
        add(buf, tone(note(n_) * 2, length, "sine", attack=0.004, release=length * 0.6), start, gain=0.2)
    add(buf, tone(note("G5"), 0.6, "triangle", attack=0.01), 0.36, gain=0.35)
    add(buf, tone(note("E5"), 0.6, "triangle", attack=0.01), 0.36, gain=0.35)
    return buf


def fail(rng):
    buf = silence(1.3)
    for n_, start, length in [("G4", 0.0, 0.26), ("F#4", 0.28, 0.26), ("F4", 0.56, 0.26), ("E4", 0.84, 0.45)]:
        add(buf, tone(note(n_), length, "square", attack=0.01, release=length * 0.5, vibrato=0.012, vib_rate=5), start,
            gain=0.6)
    return buf


def rolling(rng):
    seconds = 1.0
    buf = silence(seconds)
    rumble = noise(seconds, rng, 240, attack=0.03, release=0.1)
    clack = noise(seconds, rng, 1800, attack=0.03, release=0.1)
    for i in range(len(buf)):
        t = i / RATE
        bump = max(0.0, math.sin(2 * math.pi * 9 * t)) ** 6
        buf[i] = rumble[i] * 2.2 + clack[i] * bump * 0.8
    return buf


def punch(rng):
    buf = silence(0.25)
    add(buf, tone(150, 0.2, "sine", attack=0.001, release=0.18, sweep_to=45), 0.0)
    add(buf, noise(0.07, rng, 4000, cutoff_to=600, attack=0.0005), 0.0, gain=0.7)
    return buf


def explosion(rng):
    buf = silence(1.2)
    add(buf, noise(1.15, rng, 5000, cutoff_to=180, attack=0.002, release=1.0), 0.0)
    add(buf, tone(70, 0.9, "sine", attack=0.002, release=0.85, sweep_to=32), 0.0, gain=0.9)
    return buf


def bgm(rng):
    """Four bars at 112 BPM in C major; tails wrap round, so the loop is seamless."""
    beat = 60.0 / 112
    bars = 4
    buf = silence(bars * 4 * beat)
    chords = [("C3", ["E4", "G4", "C5"]), ("A2", ["E4", "A4", "C5"]), ("F2", ["F4", "A4", "C5"]), ("G2", ["D4", "G4", "B4"])]
    melody = [("E5", 0, 1), ("G5", 1, 1), ("A5", 2, 0.5), ("G5", 2.5, 0.5), ("E5", 3, 1),
              ("C5", 4, 1), ("E5", 5, 0.5), ("D5", 5.5, 0.5), ("C5", 6, 2),
              ("A4", 8, 1), ("C5", 9, 1), ("F5", 10, 1), ("E5", 11, 1),
              ("D5", 12, 1.5), ("B4", 13.5, 0.5), ("D5", 14, 1), ("G4", 15, 1)]
    for bar, (bass, triad) in enumerate(chords):
        t0 = bar * 4 * beat
        for b in range(4):
            add(buf, tone(note(bass), beat * 0.9, "triangle", attack=0.01, release=beat * 0.5), t0 + b * beat, gain=0.55,
                wrap=True)
        for off in (0.5, 1.5, 2.5, 3.5):
            for n_ in triad:
                add(buf, tone(note(n_), beat * 0.4, "sine", attack=0.005, release=beat * 0.3), t0 + off * beat,
                    gain=0.12, wrap=True)
        # A soft hat on every beat.
        for b in range(4):
            add(buf, noise(0.05, rng, 7000, attack=0.001), t0 + b * beat, gain=0.08, wrap=True)
    for n_, at, length in melody:
        add(buf, tone(note(n_), length * beat, "square", attack=0.01, release=length * beat * 0.6, vibrato=0.004),
            at * beat, gain=0.22, wrap=True)
    return buf


# ---- switches, mechanisms, fire and water ------------------------------------------------

def switch_click(rng):
    """A button pressed home: a short metal click and a bright blip."""
    buf = silence(0.16)
    add(buf, noise(0.02, rng, 7000, attack=0.0005), 0.0, gain=0.8)
    add(buf, tone(note("A5"), 0.1, "square", attack=0.001, release=0.08, sweep_to=note("E6")), 0.01, gain=0.5)
    return buf


def lever(rng):
    """A lever thrown over: a creak up, then a clunk."""
    buf = silence(0.35)
    add(buf, tone(300, 0.14, "saw", attack=0.01, release=0.06, sweep_to=520, vibrato=0.03, vib_rate=40), 0.0, gain=0.35)
    add(buf, tone(120, 0.16, "sine", attack=0.001, release=0.14, sweep_to=70), 0.15)
    add(buf, noise(0.05, rng, 2500, attack=0.0005), 0.15, gain=0.6)
    return buf


def door_slide(rng):
    """A steel door sliding in its frame: a grinding rumble that fades, with a stop at the end."""
    seconds = 0.85
    buf = silence(seconds)
    grind = noise(0.75, rng, 900, attack=0.04, release=0.2)
    hum = tone(85, 0.75, "saw", attack=0.04, release=0.2)
    for i in range(len(grind)):
        buf[i] += grind[i] * 1.4 + hum[i] * 0.35
    add(buf, noise(0.06, rng, 1800, attack=0.0005), 0.75, gain=0.7)
    add(buf, tone(90, 0.1, "sine", attack=0.001, release=0.09), 0.75, gain=0.6)
    return buf


def motor(rng):
    """A motor spinning up: a whirr that rises and holds."""
    seconds = 1.2
    buf = silence(seconds)
    whirr = tone(90, seconds, "saw", attack=0.05, release=0.3, sweep_to=260)
    grit = noise(seconds, rng, 3000, attack=0.05, release=0.3)
    for i in range(len(buf)):
        t = i / RATE
        buf[i] = whirr[i] * 0.7 + grit[i] * 0.25 * (0.6 + 0.4 * math.sin(2 * math.pi * 35 * t))
    return buf


def splash(rng):
    """Water let go: a burst of hiss with a few drops after it."""
    buf = silence(0.7)
    add(buf, noise(0.5, rng, 6000, cutoff_to=900, attack=0.005, release=0.4), 0.0)
    for k, at in enumerate((0.12, 0.22, 0.3, 0.41)):
        add(buf, tone(900 + 180 * k, 0.05, "sine", attack=0.001, sweep_to=1500 + 200 * k), at, gain=0.35)
    return buf


def extinguish(rng):
    """A fire put out: a long steaming hiss."""
    buf = silence(1.1)
    add(buf, noise(1.05, rng, 8000, cutoff_to=2500, attack=0.01, release=0.8), 0.0)
    add(buf, noise(0.3, rng, 500, attack=0.005, release=0.25), 0.0, gain=0.6)
    return buf


def launch(rng):
    """A rocket leaving its tube: a thump and a rising whoosh."""
    buf = silence(0.6)
    add(buf, tone(110, 0.12, "sine", attack=0.001, release=0.1, sweep_to=60), 0.0, gain=0.8)
    add(buf, noise(0.55, rng, 1200, cutoff_to=6000, attack=0.02, release=0.35), 0.02)
    return buf


SOUNDS = {
    "Button": (button, True),
    "DieEnemy": (die_enemy, True),
    "WeaponDrill": (weapon_drill, True),
    "Win": (win, True),
    "Fail": (fail, True),
    "Rolling": (rolling, True),
    "Punch": (punch, True),
    "Explosion": (explosion, True),
    "SwitchClick": (switch_click, True),
    "Lever": (lever, True),
    "DoorSlide": (door_slide, True),
    "Motor": (motor, True),
    "Splash": (splash, True),
    "Extinguish": (extinguish, True),
    "Launch": (launch, True),
    "BGM": (bgm, False),   # a loop: no fades at its ends
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "assets", "Sound"))
    os.makedirs(out_dir, exist_ok=True)
    for name, (make, fades) in SOUNDS.items():
        rng = random.Random(name)
        samples = make(rng)
        if fades:
            samples = fade(samples)
        samples = normalise(samples, loudness=0.16 if name == "BGM" else LOUDNESS)
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, samples)
        print(f"{path}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()

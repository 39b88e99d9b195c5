#!/usr/bin/env python3
"""Contact sheets of the generated pictures, for looking at them side by side.

    python3 tools/make-art/contact_sheet.py [--out /tmp/art] [WORD ...]

Writes (never into the repository):
  sheet_NN.png  every picture on a grid over a checkerboard, its name below;
  rig.png       each character stacked from its part files at the rig's joints
                (reads the PNGs and their .sprite.json pivots, so it checks both);
  faces.png     every face on a head at 100 px and at 50 px.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the tool folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art as M  # noqa: E402
from artlib import read_png, write_png  # noqa: E402

FONT = {
    'A': '01110100011000111111100011000110001', 'B': '11110100011000111110100011000111110',
    'C': '01110100011000010000100001000101110', 'D': '11110100011000110001100011000111110',
    'E': '11111100001000011110100001000011111', 'F': '11111100001000011110100001000010000',
    'G': '01110100011000010111100011000101111', 'H': '10001100011000111111100011000110001',
    'I': '01110001000010000100001000010001110', 'J': '00111000100001000010000101001001100',
    'K': '10001100101010011000101001001010001', 'L': '10000100001000010000100001000011111',
    'M': '10001110111010110101100011000110001', 'N': '10001110011010110011100011000110001',
    'O': '01110100011000110001100011000101110', 'P': '11110100011000111110100001000010000',
    'Q': '01110100011000110001101011001001101', 'R': '11110100011000111110101001001010001',
    'S': '01111100001000001110000010000111110', 'T': '11111001000010000100001000010000100',
    'U': '10001100011000110001100011000101110', 'V': '10001100011000110001100010101000100',
    'W': '10001100011000110101101011010101010', 'X': '10001100010101000100010101000110001',
    'Y': '10001100010101000100001000010000100', 'Z': '11111000010001000100010001000011111',
    '0': '01110100011001110101110011000101110', '1': '00100011000010000100001000010001110',
    '2': '01110100010000100010001000100011111', '3': '11111000100010000010000011000101110',
    '4': '00010001100101010010111110001000010', '5': '11111100001111000001000011000101110',
    '6': '00110010001000011110100011000101110', '7': '11111000010001000100010000100001000',
    '8': '01110100011000101110100011000101110', '9': '01110100011000101111000010001001100',
    '_': '00000000000000000000000000000011111', '-': '00000000000000011111000000000000000',
    '.': '00000000000000000000000000110001100', '/': '00001000010001000100010001000010000',
    ' ': '00000000000000000000000000000000000',
}


class Sheet:
    def __init__(self, w, h, bg=(236, 238, 243)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(bg) * (w * h))

    def put(self, x, y, r, g, b, a=255):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            if a >= 255:
                self.px[i:i + 3] = bytes((r, g, b))
            elif a > 0:
                k = a / 255.0
                for j, v in enumerate((r, g, b)):
                    self.px[i + j] = int(v * k + self.px[i + j] * (1 - k) + 0.5)

    def rect(self, x0, y0, x1, y1, col):
        for y in range(max(0, y0), min(self.h, y1)):
            i = (y * self.w + max(0, x0)) * 3
            n = min(self.w, x1) - max(0, x0)
            if n > 0:
                self.px[i:i + 3 * n] = bytes(col) * n

    def checker(self, x0, y0, x1, y1, s=8, dark=False):
        lo, hi = (70, 92) if dark else (214, 250)
        for y in range(y0, y1):
            for x in range(x0, x1):
                v = hi if ((x - x0) // s + (y - y0) // s) % 2 == 0 else lo
                self.put(x, y, v, v, v)

    def text(self, x, y, s, col=(29, 36, 51), scale=1):
        for ch in s.upper():
            g = FONT.get(ch, FONT[' '])
            for r in range(7):
                for k in range(5):
                    if g[r * 5 + k] == '1':
                        for dy in range(scale):
                            for dx in range(scale):
                                self.put(x + k * scale + dx, y + r * scale + dy, *col)
            x += 6 * scale

    def blit(self, img, x, y, fit_w, fit_h, allow_up=False):
        """Area-averaged scale to fit the box, centred; returns the scale used."""
        w, h, data = img
        k = min(fit_w / w, fit_h / h)
        if not allow_up:
            k = min(k, 1.0)
        tw, th = max(1, int(w * k)), max(1, int(h * k))
        ox, oy = x + (fit_w - tw) // 2, y + (fit_h - th) // 2
        for ty in range(th):
            sy0, sy1 = int(ty / k), max(int(ty / k) + 1, int((ty + 1) / k))
            for tx in range(tw):
                sx0, sx1 = int(tx / k), max(int(tx / k) + 1, int((tx + 1) / k))
                acc = [0, 0, 0, 0]
                n = 0
                for sy in range(sy0, min(sy1, h)):
                    base = sy * w
                    for sx in range(sx0, min(sx1, w)):
                        i = (base + sx) * 4
                        a = data[i + 3]
                        acc[0] += data[i] * a
                        acc[1] += data[i + 1] * a
                        acc[2] += data[i + 2] * a
                        acc[3] += a
                        n += 1
                if n and acc[3]:
                    a = acc[3] / n
                    self.put(ox + tx, oy + ty, int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]),
                             int(a))
        return k

    def save(self, path):
        rows = [bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h)]
        write_png(path, self.w, self.h, rows, 3)


class Layer:
    """RGBA float buffer for stacking parts (straight alpha in, straight out)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.c = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def over(self, img, x0, y0):
        w, h, data = img
        for y in range(h):
            ty = y0 + y
            if not 0 <= ty < self.h:
                continue
            for x in range(w):
                tx = x0 + x
                if not 0 <= tx < self.w:
                    continue
                i = (y * w + x) * 4
                a = data[i + 3] / 255.0
                if a <= 0:
                    continue
                p = self.c[ty * self.w + tx]
                k = 1 - a
                p[0] = data[i] / 255.0 * a + p[0] * k
                p[1] = data[i + 1] / 255.0 * a + p[1] * k
                p[2] = data[i + 2] / 255.0 * a + p[2] * k
                p[3] = a + p[3] * k

    def image(self):
        out = bytearray(self.w * self.h * 4)
        for i, (r, g, b, a) in enumerate(self.c):
            if a > 0:
                out[i * 4:i * 4 + 4] = bytes((int(r / a * 255 + 0.5), int(g / a * 255 + 0.5), int(b / a * 255 + 0.5),
                                              int(a * 255 + 0.5)))
        return (self.w, self.h, bytes(out))


def bright(img):
    """True for mostly white, see-through pictures (effects, hints) that vanish on a light board."""
    w, h, d = img
    tot = cov = 0.0
    for i in range(0, len(d), 4 * 7):
        a = d[i + 3]
        tot += a * (d[i] + d[i + 1] + d[i + 2]) / 3.0
        cov += a
    return cov > 0 and tot / cov > 215 and cov / (len(d) / 28.0) < 200


def load(rel):
    return read_png(os.path.join(M.OUT, rel + '.png'))


def pivot_px(rel, img):
    """The pivot in picture pixels from the top left, as the engine will read it."""
    w, h, _ = img
    px, py = 0.5, 0.5
    side = os.path.join(M.OUT, rel + '.sprite.json')
    if os.path.exists(side):
        with open(side) as fh:
            px, py = json.load(fh)['pivot']
    return (px * w, (1 - py) * h)


def stack(folder, who, face_name):
    """The figure stood up from its files: pivots from the sidecars, joints from the rig."""
    lay = Layer(200, 300)
    hip = (100, 300 - 8 - 68)
    t = M.RIG['Torso']

    def tj(key):
        return (hip[0] + t[key][0] - t['pivot'][0], hip[1] + t[key][1] - t['pivot'][1])

    def put(rel, at):
        img = load(rel)
        px, py = pivot_px(rel, img)
        lay.over(img, int(round(at[0] - px)), int(round(at[1] - py)))

    arm = '%s/%s_Arm' % (folder, who)
    fore = '%s/%s_ForeArm' % (folder, who) if folder == 'Char' else arm
    put(fore, tj('shoulder_back'))
    put('%s/%s_Leg' % (folder, who), tj('hip_back'))
    put('%s/%s_Leg' % (folder, who), tj('hip_front'))
    put('%s/%s_Torso' % (folder, who), hip)
    neck = tj('neck')
    hd = M.RIG['Head']
    head_at = (neck[0] - (hd['neck'][0] - hd['pivot'][0]), neck[1] - (hd['neck'][1] - hd['pivot'][1]))
    put('%s/%s_Head' % (folder, who), head_at)
    put('Face/' + face_name, head_at)
    sh = tj('shoulder_front')
    put(arm, sh)
    if folder == 'Char':
        a = M.RIG['Arm']
        fist_at = (sh[0] + a['fist'][0] - a['pivot'][0], sh[1] + a['fist'][1] - a['pivot'][1])
        fimg = load('%s/%s_Fist' % (folder, who))
        w, h, data = fimg
        # the mount turns the fist half round on a hanging arm
        flipped = bytearray(len(data))
        for y in range(h):
            for x in range(w):
                i = (y * w + x) * 4
                j = ((h - 1 - y) * w + (w - 1 - x)) * 4
                flipped[j:j + 4] = data[i:i + 4]
        lay.over((w, h, bytes(flipped)), int(fist_at[0] - w / 2), int(fist_at[1] - h / 2))
    if who == 'Enemy_03':
        put('Enemy/ScareEyes', (head_at[0], head_at[1]))
    return lay.image()


def main(argv):
    out = '/tmp/art'
    if '--out' in argv:
        out = argv[argv.index('--out') + 1]
        argv = [a for a in argv if a not in ('--out', out)]
    want = [a for a in argv if not a.startswith('-')]
    os.makedirs(out, exist_ok=True)
    # only what the generator makes, in its own order (others may keep pictures here too)
    rels = [j.path for j in M.jobs() if not want or any(w in j.path for w in want)]
    cell_w, cell_h, label = 150, 150, 22
    cols = 10
    per_page = cols * 7
    pages = [rels[i:i + per_page] for i in range(0, len(rels), per_page)]
    for pn, page in enumerate(pages):
        rows = (len(page) + cols - 1) // cols
        sh = Sheet(cols * cell_w + 10, rows * (cell_h + label) + 10)
        for i, rel in enumerate(page):
            x = 5 + (i % cols) * cell_w
            y = 5 + (i // cols) * (cell_h + label)
            img = read_png(os.path.join(M.OUT, rel + '.png'))
            sh.checker(x + 4, y + 4, x + cell_w - 4, y + cell_h - 4, dark=bright(img))
            sh.blit(img, x + 4, y + 4, cell_w - 8, cell_h - 8)
            name = rel.split('/')[-1]
            sh.text(x + 4, y + cell_h + 2, name[:24])
            sh.text(x + 4, y + cell_h + 11, '%dX%d' % (img[0], img[1]), (110, 116, 130))
        path = os.path.join(out, 'sheet_%02d.png' % pn)
        sh.save(path)
        print(path)
    if not want:
        who = [('Char', w) for w in M.CHARS] + [('Enemy', w) for w in M.ENEMIES] + [('Person', w) for w in M.PERSONS]
        sh = Sheet(7 * 210 + 10, 2 * 330 + 10)
        for i, (folder, w) in enumerate(who):
            d = M.ALL_CHARS[w]
            fc = 'Smile_01'
            if d.get('own_faces'):
                fc = 'B_Clear_' + d['own_faces']
            elif w == 'Princess_01':
                fc = 'SmilePrincess_01'
            elif w == 'Enemy_03':
                fc = 'ScareAlien_01'
            elif folder == 'Enemy':
                fc = 'Angry_01'
            x, y = 5 + (i % 7) * 210, 5 + (i // 7) * 330
            sh.checker(x, y, x + 200, y + 300)
            sh.blit(stack(folder, w, fc), x, y, 200, 300)
            sh.text(x + 4, y + 306, w)
        sh.save(os.path.join(out, 'rig.png'))
        print(os.path.join(out, 'rig.png'))
        heads = ['Char/Player_01_Head'] * 15 + ['Char/Player_07_Head'] * 4 + ['Char/Player_09_Head'] * 4
        heads[10] = heads[11] = 'Person/Princess_01_Head'
        for k in (12, 13, 14):
            heads[k] = 'Enemy/Enemy_03_Head'
        sh = Sheet(12 * 160 + 10, 2 * 190 + 10)
        for i, (fc, hd) in enumerate(zip(M.FACES, heads)):
            lay = Layer(100, 100)
            lay.over(load(hd), 0, 0)
            lay.over(load('Face/' + fc), 0, 0)
            img = lay.image()
            x, y = 5 + (i % 12) * 160, 5 + (i // 12) * 190
            sh.checker(x, y, x + 155, y + 104)
            sh.blit(img, x + 2, y + 2, 100, 100)
            sh.blit(img, x + 104, y + 27, 50, 50)
            sh.text(x + 2, y + 110, fc[:25])
        sh.save(os.path.join(out, 'faces.png'))
        print(os.path.join(out, 'faces.png'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

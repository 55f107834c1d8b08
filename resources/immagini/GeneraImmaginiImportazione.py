#!/usr/bin/env python3
"""Draws the pictures of the data import wizard and writes them as PNG files
beside this script: the side picture of the first and last pages
(ImportazioneLaterale.png) and the header picture (ImportazioneTestata.png).

Plain Python, no imaging library: shapes are filled on a canvas four times
larger than the picture and averaged down, which smooths their edges.
Run again after changing a shape; the PNG files are kept in the tree."""

import math
import os
import struct
import zlib

SCALA = 4


class Tela:
    def __init__(self, larghezza, altezza):
        self.l = larghezza * SCALA
        self.a = altezza * SCALA
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.l * self.a)]

    def punto(self, x, y, colore):
        if 0 <= x < self.l and 0 <= y < self.a:
            p = self.px[y * self.l + x]
            r, g, b, a = colore
            # "over" compositing, colours not premultiplied
            na = a + p[3] * (1 - a)
            if na == 0:
                return
            for i, c in enumerate((r, g, b)):
                p[i] = (c * a + p[i] * p[3] * (1 - a)) / na
            p[3] = na

    def riempi(self, dentro, riquadro, colore):
        """Fills the canvas points (in picture units) for which dentro(x, y) holds."""
        x0, y0, x1, y1 = (int(math.floor(v * SCALA)) for v in riquadro)
        for y in range(max(0, y0), min(self.a, y1 + 1)):
            fy = (y + 0.5) / SCALA
            for x in range(max(0, x0), min(self.l, x1 + 1)):
                fx = (x + 0.5) / SCALA
                if dentro(fx, fy):
                    c = colore(fx, fy) if callable(colore) else colore
                    self.punto(x, y, c)

    def rettangolo(self, x0, y0, x1, y1, colore, raggio=0.0):
        def dentro(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + raggio), x1 - raggio)
            cy = min(max(y, y0 + raggio), y1 - raggio)
            return (x - cx) ** 2 + (y - cy) ** 2 <= raggio ** 2 + 1e-9
        self.riempi(dentro, (x0, y0, x1, y1), colore)

    def ellisse(self, cx, cy, rx, ry, colore):
        self.riempi(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                    (cx - rx, cy - ry, cx + rx, cy + ry), colore)

    def poligono(self, punti, colore):
        def dentro(x, y):
            c = False
            n = len(punti)
            for i in range(n):
                xa, ya = punti[i]
                xb, yb = punti[(i + 1) % n]
                if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                    c = not c
            return c
        xs = [p[0] for p in punti]
        ys = [p[1] for p in punti]
        self.riempi(dentro, (min(xs), min(ys), max(xs), max(ys)), colore)

    def png(self, file):
        l, a = self.l // SCALA, self.a // SCALA
        righe = bytearray()
        for y in range(a):
            righe.append(0)
            for x in range(l):
                s = [0.0, 0.0, 0.0, 0.0]
                for dy in range(SCALA):
                    for dx in range(SCALA):
                        p = self.px[(y * SCALA + dy) * self.l + x * SCALA + dx]
                        for i in range(3):
                            s[i] += p[i] * p[3]
                        s[3] += p[3]
                n = SCALA * SCALA
                alfa = s[3] / n
                for i in range(3):
                    righe.append(round(255 * (s[i] / s[3] if s[3] else 0)))
                righe.append(round(255 * alfa))

        def blocco(tipo, dati):
            return (struct.pack(">I", len(dati)) + tipo + dati +
                    struct.pack(">I", zlib.crc32(tipo + dati) & 0xFFFFFFFF))

        with open(file, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(blocco(b"IHDR", struct.pack(">IIBBBBB", l, a, 8, 6, 0, 0, 0)))
            f.write(blocco(b"IDAT", zlib.compress(bytes(righe), 9)))
            f.write(blocco(b"IEND", b""))


def colore(esadecimale, alfa=1.0):
    v = int(esadecimale, 16)
    return ((v >> 16) / 255, ((v >> 8) & 255) / 255, (v & 255) / 255, alfa)


def sfumatura(da, a, y0, y1):
    def c(_x, y):
        t = min(max((y - y0) / (y1 - y0), 0), 1)
        return tuple(da[i] + (a[i] - da[i]) * t for i in range(4))
    return c


def archivio(t, cx, cy, larghezza, altezza, chiaro, scuro):
    """A database: a cylinder with two rings and a light top."""
    rx, ry = larghezza / 2, larghezza / 7
    t.rettangolo(cx - rx, cy, cx + rx, cy + altezza, scuro)
    t.ellisse(cx, cy + altezza, rx, ry, scuro)
    spessore = max(1.0, larghezza / 40)
    for k in (1, 2):
        yk = cy + altezza * k / 3
        # a ring: the lower edge of a light disc left visible under the body's colour
        t.ellisse(cx, yk, rx, ry, chiaro)
        t.ellisse(cx, yk - spessore, rx, ry, scuro)
    t.ellisse(cx, cy, rx, ry, chiaro)


def tabella(t, x, y, larghezza, altezza, carta, righe, testata):
    """An old table: a sheet with a header band and ruled rows."""
    t.rettangolo(x + 2, y + 2, x + larghezza + 2, y + altezza + 2, colore("000000", 0.25), 2)
    t.rettangolo(x, y, x + larghezza, y + altezza, carta, 2)
    t.rettangolo(x, y, x + larghezza, y + altezza * 0.18, testata, 2)
    t.rettangolo(x, y + altezza * 0.1, x + larghezza, y + altezza * 0.18, testata)
    passo = altezza * 0.82 / 6
    for k in range(1, 6):
        yr = y + altezza * 0.18 + passo * k
        t.rettangolo(x + 3, yr - 0.6, x + larghezza - 3, yr + 0.6, righe)
    t.rettangolo(x + larghezza * 0.35 - 0.6, y + altezza * 0.18, x + larghezza * 0.35 + 0.6,
                 y + altezza - 3, righe)


def freccia(t, cx, y0, y1, larghezza, col):
    """A downward arrow."""
    punta = larghezza * 1.1
    t.poligono([(cx - larghezza / 2, y0), (cx + larghezza / 2, y0), (cx + larghezza / 2, y1 - punta),
                (cx + larghezza, y1 - punta), (cx, y1), (cx - larghezza, y1 - punta),
                (cx - larghezza / 2, y1 - punta)], col)


def laterale(file):
    l, a = 164, 314
    t = Tela(l, a)
    t.rettangolo(0, 0, l, a, sfumatura(colore("1F4E8C"), colore("0B2545"), 0, a))
    # soft light circles in the background
    t.ellisse(30, 40, 70, 70, colore("FFFFFF", 0.06))
    t.ellisse(150, 250, 90, 90, colore("FFFFFF", 0.05))
    tabella(t, 28, 46, 108, 76, colore("F4F1E6"), colore("9AA5B1"), colore("C8553D"))
    freccia(t, 82, 136, 196, 16, colore("8FD694"))
    archivio(t, 82, 212, 92, 62, colore("E8F1FA"), colore("7FA7D1"))
    t.png(file)


def testata(file):
    l = a = 48
    t = Tela(l, a)
    tabella(t, 4, 4, 24, 18, colore("F4F1E6"), colore("9AA5B1"), colore("C8553D"))
    archivio(t, 30, 22, 28, 18, colore("E8F1FA"), colore("3E6FA8"))
    t.poligono([(14, 25), (20, 25), (20, 33), (24, 33), (17, 41), (10, 33), (14, 33)], colore("3C9D4E"))
    t.png(file)


if __name__ == "__main__":
    qui = os.path.dirname(os.path.abspath(__file__))
    laterale(os.path.join(qui, "ImportazioneLaterale.png"))
    testata(os.path.join(qui, "ImportazioneTestata.png"))

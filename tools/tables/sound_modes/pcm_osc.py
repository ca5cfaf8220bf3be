"""TABLE_PROGEDITPCM: the voice part of a PCM program, program bytes 3,256 to 4,207."""
from tablelib.rows import Table, byte_row

from . import blocks as b
from .blocks import F, FLOAT0, FLOAT020, MIDINOTE, OFFON, SIGNED2, cont, enum, switch

DATA_SIZE = 952
UNIT = "ProgramOscTables.cpp"
OSC2_IDS, OSC2_BYTES = 0x1000, 392
AMS = F("AMSOURCE")


def s99(id, offset):
    return cont(id, offset, -99, 99, SIGNED2, atype=5)


def u99(id, offset):
    return cont(id, offset, 0, 99, FLOAT020)


def ams(id, offset):
    return enum(id, offset, AMS)


def note(id, offset):
    return enum(id, offset, MIDINOTE, max=127, flags=b.KEY_FLAG)


def intensity(id, offset):
    return cont(id, offset, -115, 115, F("INTENSITY"), atype=5)


def voice_common():
    rows = [enum(0, 0, "Single\nDouble\nDrums", last=2), switch(1, 0, 6),
            byte_row(2, 8, 0, "Poly\nMono", first=7, last=7, max=1),
            switch(3, 1, 0), switch(4, 1, 1), enum(5, 1, "Low\nHigh\nLast", first=2, last=3),
            switch(6, 1, 4), byte_row(7, 8, 1, "Normal\nUse Legato Offset", first=5, last=5, max=1),
            cont(8, 2, 2, 6, FLOAT0, last=4), switch(9, 2, 7), u99(10, 3),
            cont(11, 4, 0, 9, "0\tOff\n1~9\t%.0f,v"), switch(12, 1, 6),
            note(13, 5), note(14, 6), enum(15, 11, F("SCALETYPE")), enum(16, 12, F("TONE12")),
            cont(17, 13, 0, 7, FLOAT0)]
    return rows + [note(18 + k, 92 + k) for k in range(4)]


def pitch_eg():
    rows = [s99(0, 100), u99(1, 101), s99(2, 102), u99(3, 103), s99(4, 104), u99(5, 105), u99(6, 106),
            s99(7, 107), ams(8, 112)]
    rows += [s99(9 + k, 113 + k) for k in range(3)] + [ams(12, 116)] + [s99(13 + k, 117 + k) for k in range(3)]
    rows += [ams(16, 120)] + [s99(17 + k, 121 + k) for k in range(3)]
    rows += [cont(20 + k, 108 + k, 0, 10, F("EGCURVE")) for k in range(4)]
    return rows + [ams(24, 124), s99(25, 125)]


def common_lfo():
    return [enum(0, 144, F("LFOWAVE"), last=5), cont(1, 144, 0, 1, FLOAT0, first=6, last=6), u99(2, 145),
            cont(3, 147, -36, 37, F("LFOPHASE"), atype=5), s99(4, 148), ams(5, 128), s99(6, 129), s99(7, 149),
            ams(8, 150), ams(9, 136), s99(10, 137), ams(11, 140), s99(12, 141),
            cont(13, 132, 0, 1, FLOAT0, first=7, last=7), enum(14, 132, F("BASENOTE"), last=3),
            cont(15, 133, 1, 32, FLOAT020)]


def key_track(base):
    rows = [note(k, base + k) for k in range(3)]
    return rows + [cont(3 + k, base + 3 + k, -100, 100, F("KBDTRK_RAMP"), atype=5) for k in range(4)]


def multisamples():
    rows = []
    for z in range(4):
        o = 168 + 8 * z
        # The outer zones show their reverse bit as a switch, the inner two as a number.
        reverse = switch(6 * z + 5, o + 5, 7) if z in (0, 3) else cont(6 * z + 5, o + 5, 0, 1, FLOAT0, first=7, last=7)
        rows += [cont(6 * z, o, 0, 1, FLOAT0, last=1), cont(6 * z + 1, o + 1, 0, 3, F("PCMBANK"), atype=13),
                 b.word(6 * z + 2, o + 2, 0, 999, F("MSSAMPLENO"), atype=16).at(last=13),
                 cont(6 * z + 3, o + 4, 0, 127), enum(6 * z + 4, o + 5, F("STARTOFFSET"), last=3, max=8), reverse]
    for x in range(3):
        o = 200 + 4 * x
        rows += [cont(24 + 3 * x, o, 1, 127), cont(25 + 3 * x, o + 1, 0, 127, F("FLOAT030_WITHOFF")),
                 enum(26 + 3 * x, o + 2, F("XFADECURVE"), last=1, max=2)]
    return rows + [cont(33, 212, 0, 97, F("DELAYSTART"), last=6),
                   byte_row(34, 8, 212, F("DAMPER_CTRL"), first=7, last=7, max=1),
                   cont(35, 213, 1, 127), cont(36, 214, 1, 127, default=127)]


def lfo(wave_last):
    return [enum(0, 216, F("LFOWAVE"), last=wave_last), switch(1, 216, 6), switch(2, 216, 7), u99(3, 217),
            cont(4, 219, -36, 37, F("LFOPHASE"), atype=5), s99(5, 220), ams(6, 224), s99(7, 225), s99(8, 221),
            u99(9, 222), u99(10, 223), ams(11, 232), s99(12, 233), ams(13, 236), s99(14, 237), ams(15, 240),
            s99(16, 241), switch(17, 228, 7), enum(18, 228, F("BASENOTE"), last=3),
            cont(19, 229, 1, 32, FLOAT020, last=5)]


def pitch():
    return [enum(0, 288, "32'\n16'\n8'\n4'", atype=5, default=2), cont(1, 289, -12, 12, SIGNED2, atype=5),
            b.word(2, 290, -1200, 1200, b.SIGNED4, atype=20), ams(3, 272), intensity(4, 273),
            cont(5, 292, -10, 20, "-10~20\t-1~2\t%+.1f,v", atype=5), intensity(6, 293), ams(7, 276),
            intensity(8, 277), intensity(9, 294), intensity(10, 295),
            enum(11, 296, F("DISENA"), first=0, last=0), enum(12, 296, OFFON, first=1, last=1),
            enum(13, 296, "Rate\nTime", first=2, last=2), cont(14, 297, 0, 127),
            cont(15, 298, -60, 12, SIGNED2, atype=5), cont(16, 299, -60, 12, SIGNED2, atype=5),
            cont(17, 300, -12, 12, SIGNED2, atype=5),
            cont(18, 301, -100, 100, "-100~100\t-10~10\t%+.1f,v", atype=5),
            intensity(19, 302), intensity(20, 303), ams(21, 280), intensity(22, 281), ams(23, 284),
            intensity(24, 285)]


def filter_routing():
    return [enum(0, 304, "Single\nSerial\nParallel\n24dB(4Pole)", last=1, max=3)] + [
        ams(1 + k, 305 + k) for k in range(4)]


def filter_a():
    rows = [enum(0, 328, "LPF\nHPF\nBPF\nBRF", last=1), switch(1, 328, 7), u99(2, 329), u99(3, 330),
            ams(4, 312), s99(5, 313), u99(6, 331), u99(7, 332), ams(8, 316), s99(9, 317), s99(10, 333),
            ams(11, 320), s99(12, 321), ams(13, 324), s99(14, 325), s99(15, 334), s99(16, 335), s99(17, 337)]
    rows += [s99(18 + k, 338 + k) for k in range(5)]
    return rows + [s99(23, 336), s99(24, 343), s99(25, 344), s99(26, 345)]


def filter_eg():
    rows = [s99(0, 388), u99(1, 389), s99(2, 390), u99(3, 391), s99(4, 392), u99(5, 393), s99(6, 394),
            u99(7, 395), s99(8, 396), ams(9, 397)]
    rows += [s99(10 + k, 398 + k) for k in range(3)]
    for m, (src, first) in enumerate(((401, 14), (406, 19), (411, 24))):
        rows += [ams(13 + 5 * m, src)] + [s99(first + k, src + 1 + k) for k in range(4)]
    rows += [ams(28, 416), s99(29, 417)]
    return rows + [cont(30 + k, 384 + k, 0, 10, F("EGCURVE")) for k in range(4)]


def amp():
    return [cont(0, 440, 0, 127), cont(1, 436, 0, 99, FLOAT020, last=6), switch(2, 436, 7), ams(3, 428),
            s99(4, 429), cont(5, 437, 0, 99, FLOAT020, last=6), ams(6, 432), s99(7, 433), s99(8, 441),
            ams(9, 444), s99(10, 445), s99(11, 448), s99(12, 449), ams(13, 452), s99(14, 453), ams(15, 456),
            s99(16, 457)]


def amp_eg():
    rows = [u99(k, 460 + k) for k in range(8)] + [ams(8, 472)] + [s99(9 + k, 473 + k) for k in range(3)]
    for m, src in enumerate((476, 481, 486)):
        rows += [ams(12 + 5 * m, src)] + [s99(13 + 5 * m + k, src + 1 + k) for k in range(4)]
    rows += [ams(27, 491), s99(28, 492)]
    return rows + [cont(29 + k, 468 + k, 0, 10, F("EGCURVE")) for k in range(4)]


def output():
    return [cont(0, 509, 0, 127, F("PAN_WITH_RND"), last=6, default=64), ams(1, 504), s99(2, 505),
            cont(3, 510, 0, 127), cont(4, 511, 0, 127), switch(5, 509, 7)]


def mixer(second):
    # Mixer 1's note-on-only flag is a single bit, so it ranges 0-1; mixer 2 shows it as a switch.
    note_on_only = switch(13, 528, 0) if second else cont(13, 528, 0, 1, FLOAT020, first=0, last=0)
    gate = (lambda id, bit: byte_row(id, 6 if second else 8, 528, F("AMSGATEOUTPUT"), first=bit, last=bit,
                                     max=0 if second else 1))
    return [enum(0, 512, F("AMSMIXTYPE"), last=2), ams(1, 513), s99(2, 514), ams(3, 515), s99(4, 516),
            b.word(5, 520, -199, 199, F("FLOAT030_SIGNED"), atype=20),
            b.word(6, 518, -199, 199, F("FLOAT030_SIGNED"), atype=20), u99(7, 522), u99(8, 523), s99(9, 524),
            enum(10, 525, F("AMSSHAPETYPE")), cont(11, 517, 2, 32, FLOAT020), ams(12, 529), note_on_only,
            s99(14, 530), gate(15, 1), s99(16, 531), gate(17, 2), s99(18, 532), ams(19, 513), ams(20, 515)]


def oscillator():
    """Oscillator 1's rows, ids from 0x0300 and offsets as stored."""
    rows = b.place(multisamples(), 0x0300, 0)
    rows += b.place(lfo(5), 0x0400, 0) + b.place(lfo(4), 0x0500, 28)
    rows += b.place(pitch(), 0x0600, 0) + b.place(filter_routing(), 0x0700, 0)
    rows += b.place(filter_a(), 0x0800, 0) + b.place(filter_a(), 0x0900, 36)
    rows += b.place(filter_eg(), 0x0A00, 0) + b.place(key_track(420), 0x0B00, 0)
    rows += b.place(amp(), 0x0C00, 0) + b.place(amp_eg(), 0x0D00, 0) + b.place(key_track(496), 0x0E00, 0)
    rows += b.place(output(), 0x0F00, 0)
    rows += b.place(mixer(False), 0x1000, 0) + b.place(mixer(True), 0x1100, 24)
    return rows


def rows():
    out = [b.name_row()] + voice_common()
    out += b.place(pitch_eg(), 0x0100, 0) + b.place(common_lfo(), 0x0200, 0)
    out += b.place(key_track(152), 0x1200, 0) + b.place(key_track(160), 0x2200, 0)
    out.append(b.separator())
    osc1 = oscillator()
    return out + osc1 + b.place(osc1, OSC2_IDS, OSC2_BYTES)


def tables():
    return [Table("PROGEDITPCM", rows(), 694, DATA_SIZE, UNIT)]

"""TABLE_PROGEDITTESSEL: the voice part of an analog-modelling program, program bytes 3,256 to 3,671."""
from tablelib.rows import Row, Table, byte_row

from . import blocks as b
from .blocks import F, FLOAT0, FLOAT020, FLOAT030, OFFON, PROG, SIGNED2, cont, enum, switch

DATA_SIZE = 416
UNIT = "ProgramOscTables.cpp"
OSC1_WAVES = ["Saw", "Square", "Tri", "Sine", "Formant", "Noise", "VTRX", "Audio In"]
MOD_TYPES = ["WaveForm", "Cross", "Unison", "VPM"]
ALT_CONTROL = 0xFEFF0000
VTRX_LIST = 0xFC000000


def s63(id, offset):
    return cont(id, offset, -63, 63, SIGNED2, atype=6)


def u127(id, offset):
    return cont(id, offset, 0, 127, FLOAT030)


def listing(names):
    """A continuous row's labels need their raw values, one line each."""
    return "\n".join("%d\t%s" % (i, n) for i, n in enumerate(names))


def voice_blocks():
    common = [enum(0, 11, F("TESSELSCALETYPE")), enum(1, 12, F("TONE12")), u127(2, 334), u127(3, 335),
              enum(4, 9, F("AUDIOINPUT2"), last=1), enum(5, 9, F("AUXBUSSEL2"), first=2, last=3)]
    voice = [enum(0, 132, "Mono\nPoly", first=7, last=7), enum(1, 132, "Single\nMulti", first=6, last=6),
             enum(2, 132, "Last\nLow\nHigh", last=1), enum(3, 108, OFFON, first=7, last=7),
             cont(4, 108, 2, 6, FLOAT0, last=3), cont(5, 109, 0, 99, FLOAT020), u127(6, 110)]
    pitch = [cont(0, 135, -48, 48, SIGNED2, atype=6), cont(1, 136, -50, 50, SIGNED2, atype=6), u127(2, 134),
             cont(3, 137, -63, 63, F("TESSELVIBINT"), atype=6), cont(4, 111, -12, 12, SIGNED2, atype=6),
             u127(5, 112), enum(6, 113, "LogHard\nLogMid\nLogSoft\nLinear\nExpo", max=4)]
    osc1 = [enum(0, 138, "\n".join(OSC1_WAVES), last=3, atype=10), enum(1, 138, "\n".join(MOD_TYPES), first=4, last=5),
            enum(2, 138, "Audio Input Source\nAUX Bus Source", first=6, last=7), u127(3, 139), u127(4, 140)]
    osc2 = [enum(0, 143, "Saw\nSquare\nTri\nSine", last=3), enum(1, 143, "Off\nRing\nSync\nRingSync", first=4),
            cont(2, 144, -24, 24, SIGNED2, atype=6), s63(3, 145)]
    mixer = [u127(k, 146 + k) for k in range(3)]
    routing = [enum(0, 149, "Single\nSerial\nParallel\nIndividual", last=1), switch(1, 149, 7),
               cont(2, 150, 0, 127, F("TESSELFILTERTYPEA")),
               cont(3, 149, 0, 3, listing(["LPF", "HPF", "BPF", "COMB"]), first=4, last=5)]
    filt = [u127(0, 151), u127(1, 152), s63(2, 153), cont(3, 154, -63, 63, F("TESSELFLTKBDTRK"), atype=6),
            s63(4, 155)]
    amp = [enum(0, 162, "Off\nDrive\nWaveShape", last=1), enum(1, 162, "Pre Filter A\nPre Amp", first=4, last=6),
           u127(2, 164), enum(3, 163, F("TESSEL_WAVESHAPETYPE")), u127(4, 161), s63(5, 166), u127(6, 167),
           cont(7, 165, 1, 127, F("PAN"), default=64)]
    eg = [u127(k, 168 + k) for k in range(4)] + [enum(4, 172, F("TESSELEGCURVE"), max=127)]
    eg += [s63(5 + k, 173 + k) for k in range(3)]
    return [(0x2300, common, 0), (0x2400, voice, 0), (0x2500, pitch, 0), (0x2600, osc1, 0), (0x2700, osc2, 0),
            (0x2800, mixer, 0), (0x2900, routing, 0), (0x2A00, filt, 0), (0x2B00, filt, 5), (0x2C00, amp, 0),
            (0x2D00, eg, 0), (0x2E00, eg, 8), (0x2F00, eg, 16)]


def lfo(wave):
    return [enum(0, 192, F(wave), max=3), s63(1, 193), cont(2, 195, 0, 18, F("LFOPHASETESSEL"), last=4),
            enum(3, 195, F("LFOKEYSYNCTESSEL"), first=5, last=6, max=2), cont(4, 194, 0, 127, F("LFOFREQTESSEL")),
            byte_row(5, 8, 195, F("DISENA"), first=7, last=7, max=1), enum(6, 196, F("TESSELLFOBASENOTE"), max=16)]


def modulation_blocks():
    out = [(0x3000, lfo("LFO1WAVETESSEL"), 0), (0x3100, lfo("LFO2WAVETESSEL"), 5)]
    patch = [enum(0, 202, F("TESSEL_VC_SOURCE")), cont(1, 203, 0, 41, F("TESSEL_VC_DEST")), s63(2, 204)]
    out += [(0x3200 + 0x100 * p, patch, 3 * p) for p in range(8)]
    seq = [switch(0, 278, 7), cont(1, 278, 0, 15, "0~15\t1~16\t%.0f,v", last=3),
           enum(2, 278, "Forward\nReverse\nAlt1\nAlt2", first=4, last=5, max=3),
           enum(3, 279, "One Shot\nLoop", first=7, last=7), enum(4, 279, "Off\n1st Note\nEach Note", first=4, last=5),
           enum(5, 279, F("TESSELMSEQRESO"), last=3)]
    lane = [enum(0, 280, F("TESSELMODSEQDEST"), max=43), byte_row(1, 8, 281, "Smooth\nStep", last=1, max=15)]
    lane += [s63(2 + k, 282 + k) for k in range(16)]
    out += [(0x3A00, seq, 0)] + [(0x3B00 + 0x100 * n, lane, 18 * n) for n in range(3)]
    return out


def alternative_controls():
    """Descriptions of oscillator 1's two controls, one per wave or modulation type; the section
    copies the one that applies over ids 0x2603 and 0x2604."""
    rows = []
    for k in range(16):
        offset, atype, lo, hi, default, fmt = 139 if k < 8 else 140, 2, 0, 127, 0, FLOAT030
        if k in (7, 12):
            atype, lo, hi, fmt = 6, -63, 63, SIGNED2
        elif k == 11:
            atype, lo, hi, default, fmt = 3, 1, 32, 1, FLOAT020
        elif k in (13, 15):
            lo, default, fmt = 1, 64, F("TESSELLPFHPFMIX" if k == 13 else "PAN_WITHOUT_L000")
        elif k == 14:
            atype, hi, fmt = 11, 63, FLOAT020
        rows.append(Row(id=ALT_CONTROL + k, ptype=5, atype=atype, offset=offset, first=0, last=7, default=default,
                        min=lo, max=hi, format=fmt))
    return rows


def rows():
    out = [b.name_row(), enum(0, 0, "\n".join(["Single", "Double", "Drums", "Tessel"]), last=2)]
    for base, block, shift in voice_blocks() + modulation_blocks():
        out += b.place(block, base, shift)
    out += b.place_vocoder(PROG, (0x3E00, 0x3F00, 0x4000), 336)
    out += alternative_controls()
    out.append(Row(id=VTRX_LIST, ptype=6, atype=11, offset=140, first=0, last=7, max=63,
                   format=F("TESSELVTRXSELECT")))
    return out


def tables():
    return [Table("PROGEDITTESSEL", rows(), 264, DATA_SIZE, UNIT)]

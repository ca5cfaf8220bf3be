"""Blocks of rows shared by the program, combination and multi play tables. Each function returns
the rows of one block with local ids and local offsets; `place` moves them to their id base and
offset base. Where the three tables differ, a `kind` argument ("prog", "combi", "multi") says which
copy to build."""
from tablelib.rows import Fmt, Row, bit_row, byte_row, text_row

PROG, COMBI, MULTI = "prog", "combi", "multi"


def F(name):
    return Fmt("FMTSTR_" + name)


OFFON = F("OFFON")
FLOAT0 = F("FLOAT0")
FLOAT020 = F("FLOAT020")
FLOAT030 = F("FLOAT030")
FLOAT040 = F("FLOAT040")
SIGNED2 = F("FLOAT020_SIGNED")
SIGNED4 = F("FLOAT040_SIGNED")
MIDINOTE = F("MIDINOTE")
CHANNEL_1_16 = "0~15\t1~16\t%.0f,v"
AUX_LIST = "0\tOff\n1\t1\n2\t2\n3\t3\n4\t4\n5\t1/2\n6\t3/4"

NAME_ID = -65536
# Ids of rows without a place in the record; the section points them at state of its own.
SOLO_FLAG = 0x10
KEY_FLAG = 0x100


def name_row():
    """The sound's 24-character name at the start of the slice."""
    return text_row(NAME_ID, 0)


def separator():
    return Row(id=0, ptype=0)


def cont(id, offset, lo, hi, fmt=FLOAT030, first=0, last=7, atype=2, default=None, **kw):
    """A continuous row; its default is the low end unless given."""
    if default is None:
        default = lo if lo > 0 or hi < 0 else 0
    return byte_row(id, 5, offset, fmt, first=first, last=last, atype=atype, min=lo, max=hi, default=default, **kw)


def pinned(id, offset, value, first=0, last=7, atype=2, fmt=FLOAT0):
    """A continuous row whose range is one value: the editor cannot change it."""
    return cont(id, offset, value, value, fmt, first, last, atype, default=value)


def enum(id, offset, fmt, first=0, last=7, atype=2, **kw):
    return byte_row(id, 6, offset, fmt, first=first, last=last, atype=atype, **kw)


def switch(id, offset, bit, fmt=OFFON, **kw):
    return bit_row(id, 8, offset, bit, fmt, max=1, **kw)


def word(id, offset, lo, hi, fmt, atype=19, default=None, **kw):
    """A 16-bit continuous row (ATYPE 19 unsigned, 20 signed)."""
    return cont(id, offset, lo, hi, fmt, 0, 15, atype, default, **kw)


def place(rows, id_base, offset_base):
    return [r.at(id=id_base + r.id, offset=offset_base + r.offset) for r in rows]


def routing(kind):
    """Insert-effect routing: the last twelve bytes of each insert-effect record (88 + 76i)."""
    def o(i, d):
        return 88 + 76 * i + d
    rows = [enum(i, o(i, 0), F("EFFECTTYPE")) for i in range(5)]
    rows += [switch(5 + i, o(i, 1), 6) for i in range(5)]
    rows += [cont(10 + i, o(i, 4), 0, 127, F("PAN"), default=64) for i in range(5)]
    rows += [enum(15 + i, o(i, 5), F("EFFECTBUSSEL"), last=3) for i in range(5)]
    rows += [cont(20 + i, o(i, 6), 0, 127) for i in range(5)]
    rows += [cont(25 + i, o(i, 7), 0, 127) for i in range(5)]
    rows += [cont(30 + i, o(i, 5), 0, 2, F("FXCTRLBUSSEL"), first=4, last=5) for i in range(5)]
    rows += [cont(35 + i, o(i, 8), 0, 6, F("AUXBUSSEL")) for i in range(5)]
    rows += [switch(40 + i, o(i, 1), 7) for i in range(4)]
    rows += [cont(44 + i, o(i, 2), i + 2, 5, F("IFX%d_CHAINTO" % (i + 1)), last=3) for i in range(3)]
    if kind != PROG:
        rows += [cont(47 + i, o(i, 1), 0, 17, F("MIDICH_WITH_GCH_ROUTE"), last=5) for i in range(5)]
    return rows


def master_effects(kind):
    rows = [enum(0, 468, F("EFFECTTYPE")), enum(1, 536, F("EFFECTTYPE")),
            switch(2, 469, 6), switch(3, 537, 6),
            cont(4, 540, 0, 127), cont(5, 541, 0, 127),
            enum(6, 542, "Chain Off\nOn", first=1, last=1),
            enum(7, 542, "MFX1 -> MFX2\nMFX2 -> MFX1", first=0, last=0),
            cont(8, 543, 0, 127)]
    if kind != PROG:
        rows += [cont(9, 469, 0, 16, F("MIDICH_WITH_GCH"), last=5), cont(10, 537, 0, 16, F("MIDICH_WITH_GCH"), last=5)]
    return rows


def total_effect(kind):
    rows = [enum(0, 608, F("EFFECTTYPE")), switch(1, 609, 6), cont(2, 612, 0, 127)]
    if kind != PROG:
        rows.append(cont(3, 609, 0, 16, F("MIDICH_WITH_GCH"), last=5))
    return rows


def fx_lfo(kind):
    """One common FX LFO over 8 bytes. Its tempo row carries 1 in the value column."""
    rows = [cont(0, 0, 1, 230, F("FXLFOFREQ")), switch(1, 1, 0), enum(2, 2, F("DYNMODSRC"), default=1)]
    if kind != PROG:
        rows.append(cont(3, 3, 0, 16, F("MIDICH_WITH_GCH")))
    rows += [word(4, 4, 3999, 30000, F("TEMPO"), value=1), enum(5, 6, F("BASENOTE"), last=3),
             switch(6, 6, 7), cont(7, 7, 1, 32, FLOAT020)]
    return rows


def audio_input(kind, n):
    """Audio input n over 8 bytes; the solo row (offset 0, bit n) is section state, not record."""
    local = {
        0: cont(0, 0, 0, 127),
        1: cont(1, 1, 0, 127, F("PAN"), default=64),
        2: cont(2, 2, 0, 127),
        3: cont(3, 3, 0, 127),
        4: enum(4, 4, F("EFFECTBUSSEL_WITHIFX")),
        5: enum(5, 5, F("FXCTRLBUS"), last=1),
        6: enum(6, 5, AUX_LIST, first=2, last=4),
        7: cont(7, 5, 0, 1, FLOAT0, first=7, last=7) if kind == MULTI else switch(7, 5, 7),
    }
    if kind == PROG:
        order, local[8] = (7, 8, 1, 0, 4, 5, 6, 2, 3), switch(8, 0, n, flags=SOLO_FLAG)
    elif kind == COMBI:
        order, local[8] = (7, 1, 0, 4, 5, 6, 2, 3, 8), cont(8, 0, 0, 1, FLOAT0, first=n, last=n, flags=SOLO_FLAG)
    else:
        order = (7, 1, 0, 4, 5, 6, 2, 3)
    # The solo row addresses the section's own state byte, so it keeps offset 0 when placed.
    return [local[k] for k in order]


def place_audio_input(kind, n, id_base):
    return [r.at(id=id_base + r.id, offset=r.offset + (0 if r.flags & SOLO_FLAG else 644 + 8 * n))
            for r in audio_input(kind, n)]


def pad_mode(id):
    return enum(id, 1730, F("PADMODE"), first=5, last=5)


def pad(kind, p):
    base = 1924 + 36 * p
    rows = []
    for j in range(8):
        rows.append(byte_row(2 * j, 6, base + 4 * j, F("MIDINOTE_WITHOFF"), atype=5, default=-1, min=-1, max=127,
                             flags=0x300))
        rows.append(cont(2 * j + 1, base + 4 * j + 1, 1, 127, default=64))
    if kind == PROG:
        rows.append(cont(16, base + 33, 16, 17, F("PROGPADCH"), default=16))
    else:
        rows.append(cont(16, base + 33, 0, 16, F("MIDICH_WITH_GCH2" if kind == COMBI else "MIDICH_WITH_TCH2")))
    return rows


def plexa_common(kind):
    """The phrase engine's common settings from 1,728; the multi keeps its tempo elsewhere."""
    rows = [] if kind == MULTI else [word(0, 1728, 4000, 30000, F("TEMPO"), default=12000)]
    rows += [enum(1, 1731, F("PLEXA_TIMESIGNATURE")),
             enum(2, 2213, F("PLEXA_SCENESELECT"), last=2),
             enum(219, 2213, F("PLEXA_SCENEQUANTIZE"), first=4, last=7),
             switch(3, 1730, 6), switch(4, 1730, 7)]
    if kind == PROG:
        rows.append(pinned(5, 1730, 0, last=2, fmt=F("PLEXA_MODULESELECT")))
    else:
        rows.append(enum(5, 1730, F("PLEXA_MODULESELECT"), last=2))
    rows += [word(6 + k, 1732 + 2 * k, 0, 767, FLOAT0) for k in range(16)]
    dyn = []
    for j in range(8):
        e = 1764 + 8 * j
        fields = [enum(0, e, F("PLEXA_INPUTMODULE"), last=2),
                  enum(0, e, F("DYNAMICMIDI_POLARITY"), first=3, last=4),
                  enum(0, e + 1, F("DYNAMICMIDI_SOURCE")),
                  enum(0, e + 2, F("DYNAMICMIDI_DESTINATION"))]
        fields += [switch(0, e + 3, b) for b in range(5)]
        fields += [enum(0, e + 3, F("DYNAMICMIDI_ACTION"), first=5, last=6), cont(0, e + 4, 0, 127),
                   cont(0, e + 5, 0, 127)]
        dyn += [r.at(id=22 + 8 * f + j) for f, r in enumerate(fields)]
    rows += sorted(dyn, key=lambda r: r.id)
    rt = []
    for j in range(8):
        e = 1828 + 12 * j
        fields = [enum(0, e, F("PLEXARTPARAM_GROUP")), cont(0, e + 1, 0, 11, FLOAT0)]
        fields += [switch(0, e + 2, b) for b in range(4)]
        fields += [cont(0, e + 3, -1, 31, F("PLEXARTPARAM_KNOB"), atype=5, default=-1)]
        fields += [word(0, e + d, -8192, 8191, SIGNED4, atype=20) for d in (4, 6, 8)]
        fields += [enum(0, e + 2, F("PLEXARTPARAM_POLARITY"), first=4, last=5)]
        rt += [r.at(id=118 + 8 * f + j) for f, r in enumerate(fields)]
    rows += sorted(rt, key=lambda r: r.id)
    for s in range(8):
        if kind == PROG:
            rows.append(cont(206 + s, 2212, 0, 1, FLOAT0, first=s, last=s))
        else:
            rows.append(switch(206 + s, 2212, s, name="DT%dMute" % s if kind == COMBI else " "))
    return rows


def plexa_scenes():
    rows = [cont(8 * s + b, 12 * s, 0, 0, OFFON, first=b, last=b) for s in range(8) for b in range(8)]
    rows += [cont(64 + 8 * s + k, 12 * s + 1 + k, 0, 127) for s in range(8) for k in range(8)]
    return rows


def plexa_note_map():
    return [enum(n, n, F("PLEXA_NOTEMAPNOTE"), atype=5) for n in range(128)]


def plexa_module(kind):
    """One module record of 792 bytes. The program's single module pins what a program cannot
    change: its channels, the inter-module triggers, the scene matrix and the random-seed modes."""
    prog = kind == PROG
    chan = F("MIDICH_WITH_TCH3" if kind == MULTI else "MIDICH_WITH_GCH3")

    def filt(id, offset, bit):
        return switch(id, offset, bit) if prog else cont(id, offset, 0, 1, FLOAT0, first=bit, last=bit)

    rows = [word(0, 0, 0, 3071, FLOAT0 if prog else FLOAT040),
            switch(2, 19, 5), switch(3, 19, 7), switch(29, 19, 3), switch(30, 19, 4), switch(31, 19, 0),
            enum(110, 15, F("PLEXA_QUANTIZEWINDOW"), first=5, last=7),
            switch(32, 19, 6), switch(33, 19, 2), switch(34, 19, 1)]
    if prog:
        rows += [pinned(4, 2, 16, last=4), switch(5, 2, 7), pinned(6, 3, 16)]
    else:
        rows += [cont(4, 2, 0, 16, chan, last=4), switch(5, 2, 7), cont(6, 3, 0, 16, chan)]
    rows += [enum(7, 5, MIDINOTE, flags=KEY_FLAG, max=127), enum(8, 6, MIDINOTE, flags=KEY_FLAG, max=127)]
    rows += [filt(9 + b, 21, b) for b in range(5)] + [filt(14, 21, 6), filt(15, 21, 5)]
    rows += [filt(16 + b, 20, b) for b in range(8)]
    rows += [cont(24, 4, -36, 36, SIGNED2, atype=5),
             enum(25, 7, F("PLEXA_FORCERANGE"), first=3, last=5), enum(26, 434, F("PLEXA_FORCERANGEWRAP")),
             word(27, 10, 0, 5000, FLOAT040), enum(28, 12, F("PLEXA_DELAYMODE")), switch(35, 7, 0)]
    rows += [enum(36 + c, 288 + 4 * c, F("PLEXA_CC"), atype=5) for c in range(4)]
    rows += [cont(40 + c, 289 + 4 * c, 0, 127) for c in range(4)]
    rows += [enum(44, 433, F("PLEXA_NOTEMAPMODE"), last=1), enum(45, 432, F("PLEXA_NOTEMAPTABLE")),
             cont(46, 435, -12, 12, SIGNED2, atype=5), switch(47, 433, 6), switch(48, 433, 7)]
    rows += [enum(49 + k, 15 + k, F("PLEXA_TRIGGERMODE"), last=3) for k in range(4)]
    rows += [switch(53, 15, 4)]
    rows += [enum(54 + k, 16 + k, F("PLEXA_LATCHMODE"), first=4, last=7) for k in range(3)]
    rows += [enum(57, 7, F("PLEXA_CLOCKADVANCEMODE"), first=6, last=7),
             enum(58, 8, F("PLEXA_CLOCKADVANCESIZE"), first=4, last=7),
             enum(59, 8, F("PLEXA_CLOCKADVANCETRIGGER"), last=2),
             cont(60, 9, 1, 127)]
    if prog:
        rows += [pinned(61, 13, 0, last=3), pinned(62, 14, 0)]
        rows += [pinned(63 + k, 13, 0, first=4 + k, last=4 + k) for k in range(4)]
    else:
        rows += [enum(61, 13, F("PLEXA_TRIGGERBYMODULE"), last=3), cont(62, 14, 0, 100, FLOAT0)]
        rows += [switch(63 + k, 13, 4 + k) for k in range(4)]
    rows += [cont(67, 24, -36, 36, SIGNED2, atype=5), cont(68, 25, -36, 36, SIGNED2, atype=5)]
    for k in range(8):
        offset, first = 22 + k // 4, 2 * (k % 4)
        if prog:
            rows.append(pinned(69 + k, offset, 0, first=first, last=first + 1))
        else:
            rows.append(enum(69 + k, offset, F("PLEXA_RANDOMSEEDS"), first=first, last=first + 1))
    rows += [cont(77 + k, 28 + k, 0, 255, FLOAT0) for k in range(4)]
    rows += [cont(81, 26, 0, 32, F("FLOAT0_WITHOFF"), last=5), switch(82, 26, 7)]
    if prog:
        rows += [pinned(83 + k, 304 + 2 * k, 0) for k in range(16)]
        rows += [pinned(99, 27, 0)]
        # Scene s + 1 of the module follows common scene s + 1, so the matrix is the identity.
        rows += [pinned(100 + s, 788 + s // 2, s, first=4 * (s % 2), last=4 * (s % 2) + 2) for s in range(8)]
        rows += [pinned(108, 788, 0, first=3, last=3), pinned(109, 788, 1, first=7, last=7)]
    else:
        rows += [word(83 + k, 304 + 2 * k, 0, 767, FLOAT0) for k in range(16)]
        rows += [enum(99, 27, F("PLEXA_SCENESELECT"))]
        rows += [enum(100 + s, 788 + s // 2, F("PLEXA_SCENESELECT"), first=4 * (s % 2), last=4 * (s % 2) + 2)
                 for s in range(8)]
        rows += [switch(108, 788, 3), switch(109, 788, 7)]
    return rows


def generated_effects():
    """32 generated-effect entries of 8 bytes."""
    rows = [word(e, 8 * e + 6, -5000, 5000, SIGNED4, atype=20) for e in range(32)]
    rows += [word(32 + e, 8 * e + 2, -5000, 5000, SIGNED4, atype=20) for e in range(32)]
    rows += [word(64 + e, 8 * e + 4, -5000, 5000, SIGNED4, atype=20) for e in range(32)]
    rows += [cont(96 + e, 8 * e, -1, 31, F("GE_ASSIGN"), atype=5, default=-1) for e in range(32)]
    rows += [enum(128 + e, 8 * e + 1, F("GE_POLARITY"), max=1) for e in range(32)]
    return rows


def drum_track(kind):
    rows = [enum(0, 2, "0\tPreset\n1\tUser"), word(1, 0, 0, 999, F("USERDRUMPAT")),
            enum(2, 3, F("DRUMTRACK_TRIGGER_MODE"), first=0, last=0),
            enum(3, 3, F("DRUMTRACK_LATCH_MODE"), first=1, last=2), switch(4, 3, 3),
            enum(5, 4, MIDINOTE, flags=KEY_FLAG, max=127), enum(6, 5, MIDINOTE, flags=KEY_FLAG, max=127),
            cont(7, 6, 1, 127), cont(8, 7, 1, 127), cont(9, 8, -24, 24, SIGNED2, atype=5), switch(10, 3, 4)]
    if kind == COMBI:
        rows.append(cont(11, 9, 0, 16, F("MIDICH_WITH_GCH")))
    elif kind == MULTI:
        rows += [cont(11, 9, 0, 16, F("MIDICH_WITH_TCH")), cont(12, 10, 0, 16, F("MIDICH_WITH_TCH"))]
    return rows


def vocoder(kind):
    """The three vocoder blocks over one 80-byte record; offsets relative to the record."""
    first = [cont(0, 0, 0, 1, OFFON, first=7, last=7),
             pinned(1, 79, 1) if kind == PROG else cont(1, 79, 0, 16, "0\tOff\n1~16\tT%02.0f,v"),
             cont(2, 5, 0, 127),
             cont(3, 0, 0, 3, "0\tAudio In1\n1\tAUX Send L+R\n2\tAUX Send L\n3\tAUX Send R", first=2, last=3),
             cont(4, 6, 0, 127),
             cont(5, 0, 0, 1, "0\tAudio\n1\tFormant Motion", first=6, last=6),
             enum(6, 0, "Audio In2\nAUX Send L+R\nAUX Send L\nAUX Send R", first=0, last=1, max=3),
             cont(7, 78, 0, 15, "Motion%2.0f,v"),
             bit_row(8, 8, 0, 4, "Free Run\nTrigger Reset", max=1),
             cont(9, 1, 0, 127), cont(10, 2, 0, 127), cont(11, 7, 0, 127), cont(12, 3, 0, 127),
             bit_row(13, 8, 0, 5, "Disable\nEnable", max=1),
             cont(14, 4, 0, 127)]
    second = []
    for c in range(16):
        second += [cont(2 * c, 8 + 2 * c, 0, 127, F("PAN"), default=64), cont(2 * c + 1, 9 + 2 * c, 0, 127)]
    third = [cont(0, 40, -2, 2, F("FLOAT0_SIGNED"), first=5, last=7, atype=12),
             cont(1, 41, -63, 63, SIGNED2, atype=6),
             enum(2, 40, F("TESSEL_VC_SOURCE"), last=4),
             cont(3, 43, -63, 63, SIGNED2, atype=6),
             cont(4, 42, 0, 127), cont(5, 44, 0, 127)]
    third += [cont(6 + k, 46 + 2 * k, 0, 32767, F("FLOAT050"), last=15, atype=26) for k in range(16)]
    return first, second, third


def place_vocoder(kind, id_bases, record):
    out = []
    for rows, base in zip(vocoder(kind), id_bases):
        out += place(rows, base, record)
    return out


def vector_rows():
    """The vector (X-Y) control fields at 632-638, by local id."""
    return {
        0: switch(0, 637, 2), 1: switch(1, 637, 3), 4: switch(4, 637, 1), 11: switch(11, 637, 6),
        12: switch(12, 637, 7),
        2: cont(2, 638, 0, 4, F("XYCENTERVOL"), last=3), 3: cont(3, 638, 0, 4, F("XYCENTERVOL"), first=4),
        5: enum(5, 636, F("XYMODE"), last=1), 8: enum(8, 636, F("XYMODE"), first=2, last=3),
        6: enum(6, 632, F("XYASSIGN")), 7: enum(7, 633, F("XYASSIGN")),
        9: enum(9, 634, F("XYASSIGN")), 10: enum(10, 635, F("XYASSIGN")),
    }


def tone_adjust_block(assign, value, onoff):
    """The 64-byte tone-adjust block: eight knobs, then eight switches. Each argument builds the row
    of its kind from (id, offset)."""
    rows = []
    for k in range(8):
        rows += [assign(0x18 + 2 * k, 4 * k), value(0x19 + 2 * k, 4 * k + 2)]
    for k in range(8):
        rows += [assign(3 * k, 32 + 4 * k), onoff(3 * k + 1, 33 + 4 * k), value(3 * k + 2, 34 + 4 * k)]
    return rows


def ta_value(id, offset):
    return word(id, offset, -16383, 16382, FLOAT0, atype=20)


def random_seed(id, offset):
    return Row(id=id, ptype=5, atype=24, offset=offset, first=0, last=31, min=-2147483648, max=2147483647,
               format=F("PLEXA_RANDOMSEEDS_VALUE"))

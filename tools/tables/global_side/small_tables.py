"""The small global-side tables: external-control sets, the editor's setup record, the real-time
control panel, formant motions and the host-automatable controls."""
from tablelib.rows import Fmt, Row, Table, bit_row, byte_row, label, text_row

OFFON = Fmt("FMTSTR_OFFON")
FLOAT030 = Fmt("FMTSTR_FLOAT030")
EXT_SET_BYTES = 120
SETUP_BYTES = 661
RTCTL_BYTES = 17
FMOTION_BYTES = 12288
# Row 0 of the external-control table reads the selected set's number in the global data.
GLOBAL_EXT_SET_SELECT = 15372


def extcontrol():
    chan = Fmt("FMTSTR_MIDICH_WITH_GCH2")
    cc = Fmt("FMTSTR_EXTCTRL_CC")

    def pair(chan_id, cc_id, offset):
        return [byte_row(chan_id, 5, offset, chan, default=16, max=16),
                byte_row(cc_id, 5, offset + 1, cc, atype=5, default=-1, min=-1, max=119)]

    rows = [byte_row(0, 5, GLOBAL_EXT_SET_SELECT, FLOAT030, max=127, flags=0x40), text_row(0xFFFF0000, 0)]
    for i in range(8):
        rows += pair(10 + i, 34 + i, 24 + 4 * i)  # sliders
    for i in range(8):
        rows += pair(2 + i, 26 + i, 56 + 4 * i)  # switches
    for i in range(8):  # pads
        rows += [byte_row(18 + i, 5, 88 + 4 * i, chan, default=16, max=16),
                 byte_row(50 + i, 5, 89 + 4 * i, FLOAT030, max=127),
                 Row(id=42 + i, ptype=5, atype=20, offset=90 + 4 * i, first=0, last=15, default=-1, min=-1, max=247,
                     format=Fmt("FMTSTR_GLOBAL_PADCCNOTE"))]
    return Table("EXTCONTROL", rows, 58, EXT_SET_BYTES, "GlobalSmallTables.cpp")


def setup():
    """Row names are the keys of the editor's preferences."""
    def switch(name, id, offset, bit=None):
        first, last = (0, 7) if bit is None else (bit, bit)
        return byte_row(id, 8, offset, OFFON, first=first, last=last, name=name)

    def number(name, id, offset, top):
        # -1 stands for all items of the category.
        return byte_row(id, 5, offset, "-1\tAll\n0~%d\t%%.0f,v" % top, atype=5, default=-1, min=-1, max=top,
                        name=name)

    def bank_switches(prefix, id, offset, banks):
        return [switch("%s%s-%sSw" % (prefix, kind, b), id + 0x100 * i, offset, bit=i)
                for i, (kind, b) in enumerate(banks)]

    rows = [label(), switch("Filter.AllSw", 0x80008100, 0), switch("Filter.ProgSw", 0x80008200, 1)]
    rows += bank_switches("Filter.Prog", 0x80008300, 2, [("I", b) for b in "ABCDEF"])
    rows += bank_switches("Filter.Prog", 0x80008900, 3, [("U", b) for b in "ABCDEFG"])
    rows += [number("Filter.ProgNum", 0x80009000, 4, 127), switch("Filter.CombiSw", 0x80009100, 5)]
    rows += bank_switches("Filter.Combi", 0x80009200, 6, [("I", b) for b in "ABCDEFG"])
    rows += bank_switches("Filter.Combi", 0x80009900, 7, [("U", b) for b in "ABCDEFG"])
    rows += [
        number("Filter.CombiNum", 0x8000A000, 8, 127),
        switch("Filter.MultiSw", 0x8000A100, 9),
        number("Filter.MultiNum", 0x8000A200, 10, 127),
        switch("Filter.DrumkitSw", 0x8000A300, 11),
        # A signed byte cannot hold kits 128 to 143: they would read back as negative numbers.
        number("Filter.DrumkitNum", 0x8000A400, 12, 127),
        switch("Filter.FormantMotionSw", 0x8000A500, 13),
        number("Filter.FormantMotionNum", 0x8000A600, 14, 15),
        switch("Filter.GlobalSw", 0x8000A700, 15),
        switch("AutoLocalCtrl", 0x8000A800, 16, bit=0),
        switch("AutoLoadData", 0x8000AA00, 17, bit=0),
        text_row(0x8000AB00, 18, atype=32, name="AutoLoadFileName"),
        # Port names ("device:port") outgrow 32 bytes: the whole 96-byte field holds up to 95 characters.
        text_row(0x8000AC00, 274, atype=33, name="MIDIInName"),
        text_row(0x8000AF00, 370, atype=31, name="AudioOutName"),
        switch("PlugInMIDIOut", 0x8000B000, 16, bit=1),
        byte_row(0x8000B100, 5, 16, "0\tMain L/R\n1\tIndividual 1/2\n2\tIndividual 3/4", first=2, last=3, max=2,
                 name="AudioOutCh"),
        switch("PrgChgToGUI", 0x8000B200, 16, bit=4),
        switch("AutoSyncPCMBank", 0x8000B300, 16, bit=5),
        switch("AutoSyncUserGE", 0x8000B400, 16, bit=6),
        switch("AutoSyncUserDrumPat", 0x8000B800, 16, bit=7),
        Row(id=0x8000B500, ptype=5, atype=19, offset=402, first=0, last=15, max=6, format=Fmt("FMTSTR_LATENCY"),
            name="Latency"),
        byte_row(0x8000B700, 5, 404, "0\tLow\n1\tHigh", max=1, name="CPULoad"),
        text_row(0x8000B600, 405, atype=32, name="AudioLatency"),
    ]
    return Table("SETUP", rows, 54, SETUP_BYTES, "GlobalSmallTables.cpp")


def rtctl():
    """The panel's page, eight sliders and eight switches. The section holds the state, so every
    row starts from its default (flag 0x10); the defaults equal the panel's init image."""
    rows = [byte_row(0x8000, 6, 0, "0\tA\n1\tB\n2\tC", default=1, value=1, flags=0x10, name="PAGE")]
    rows += [byte_row(0x8001 + i, 5, 1 + i, FLOAT030, first=0, last=6, default=64, max=127, flags=0x10)
             for i in range(8)]
    rows += [byte_row(0x8009 + i, 8, 9 + i, OFFON, max=1, flags=0x10) for i in range(8)]
    return Table("RTCTL", rows, 17, RTCTL_BYTES, "GlobalSmallTables.cpp")


def fmotion():
    rows = [
        byte_row(0xFFFF0001, 5, 0, Fmt("FMTSTR_FLOAT020"), max=15, flags=0x40),
        text_row(0xFFFF0000, 0),
        Row(id=0xFFFF0002, ptype=5, atype=23, offset=24, first=0, last=31, max=750, format="0~750\t0~7.5\t%.2f,v"),
    ]
    return Table("FMOTION", rows, 3, FMOTION_BYTES, "GlobalSmallTables.cpp")


def automation():
    """Forwarded to other sections: the offsets and bits only say which control a row stands for."""
    names = ["Filter Cutoff", "Filter Resonance", "EG-Intensity", "EG-Release",
             "Slider 5", "Slider 6", "Slider 7", "Slider 8",
             "IFX1 On/Off", "IFX2 On/Off", "IFX3 On/Off", "IFX4 On/Off", "IFX5 On/Off",
             "MFX1 On/Off", "MFX2 On/Off", "TFX On/Off"]
    rows = []
    for k, name in enumerate(names):
        if k < 8:
            rows.append(byte_row(0xA0000000 + k, 5, k, Fmt("FMTSTR_FLOAT0"), first=0, last=6, max=127, name=name))
        else:
            rows.append(bit_row(0xA0000000 + k, 8, 8, k - 8, OFFON, max=1, name=name))
    return Table("AUTOMATION", rows, 16, 0, "GlobalSmallTables.cpp")


def tables():
    return [extcontrol(), setup(), rtctl(), fmotion(), automation()]

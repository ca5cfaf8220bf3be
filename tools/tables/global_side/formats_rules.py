"""Shared format texts built by a rule: note names, controller lists, time signatures and the
keyboard-track labels of the analog-modelling filter."""
from fractions import Fraction

PITCH_CLASSES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]

# The named controllers of the X-Y assignment list, between "Off" and the plain CC numbers.
XY_NAMED = ("XY +X Mod.\r(CC#85)\nXY -X Mod.\r(CC#86)\nXY +Y Mod.\r(CC#87)\nXY -Y Mod.\r(CC#88)\nJS+X\nJS-X\nJS+Y\r\r(CC#01)\nJS-Y\r\r(CC#02)\nRibbon\r\r(CC#16)\nValueSlider\r(CC#18)\nSldr Mod. 5\r(CC#17)\nSldr Mod. 6\r(CC#19)\nSldr Mod. 7\r(CC#20)\nSldr Mod. 8\r(CC#21)\nPorta. Time\r(CC#05)\nVolume\r\r(CC#07)\nPostIFXPan\r(CC#08)\nPan\r\r(CC#10)\nExpression\r(CC#11)\nFX Ctrl 1\r(CC#12)\nFX Ctrl 2\r(CC#13)\nCutoff\r\r(CC#74)\nResonance\r(CC#71)\nFltr EG Int.\r(CC#79)\nF/A Attack\r(CC#73)\nF/A Decay\r(CC#75)\nF/A Sustain\r(CC#70)\nF/A Release\r(CC#72)\nP.LFO1 Spd\r(CC#76)\nP.LFO1 Dep\r(CC#77)\nP.LFO1 Dly\r(CC#78)\nSW1 Mod.\r(CC#80)\nSW2 Mod.\r(CC#81)\nFoot Switch\r(CC#82)\nMIDI #83\r(CC#83)\nMFX Send 1\r(CC#93)\nMFX Send 2\r(CC#91)")


def note_name(n):
    """60 is "C4", 0 "C-1", 127 "G9"."""
    return "%s%d" % (PITCH_CLASSES[n % 12], n // 12 - 1)


NOTES = [note_name(n) for n in range(128)]


def kbdtrk_label(k):
    """|k| / 48 up to 48, 1 + (|k| - 48) / 15 above; truncated to two decimals, signed."""
    a = abs(k)
    v = Fraction(a, 48) if a <= 48 else 1 + Fraction(a - 48, 15)
    hundredths = int(v * 100)  # truncates: 35 / 48 = 0.729 shows 0.72
    return "%s%d.%02d" % ("-" if k < 0 else "+", hundredths // 100, hundredths % 100)


def texts():
    """(name, documented size, text) of every rule-built text."""
    cc_plain = ["CC#%02d" % c for c in range(96)] + ["CC#%d" % c for c in range(102, 120)]
    return [
        ("FMTSTR_MIDINOTE", "128 entries", "\n".join(NOTES)),
        ("FMTSTR_MIDINOTE_WITHOFF", "129 entries", "\n".join(["-1\tOff"] + NOTES)),
        ("FMTSTR_PLEXA_NOTEMAPNOTE", "129 entries", "\n".join(["-1\tRemove"] + NOTES)),
        ("FMTSTR_GLOBAL_PADCCNOTE", "130 entries",
         "\n".join(["-1\tOff"] + ["%d\t%s" % (n, NOTES[n]) for n in range(128)] + ["128~247\t0~119\tCC#%03.0f,v"])),
        ("FMTSTR_PLEXA_CC", "97 entries", "".join(line + "\n" for line in ["-1\tOff"] + ["CC#%02d" % c for c in range(96)])),
        ("FMTSTR_PLEXA_TIMESIGNATURE", "49 entries",
         "".join(line + "\n" for line in ["GE/TS"] + ["%d/%d" % (n, d) for d in (4, 8, 16) for n in range(1, 17)])),
        ("FMTSTR_XYASSIGN", "152 entries", "Off\n" + XY_NAMED + "\n" + "".join(c + "\n" for c in cc_plain)),
        ("FMTSTR_TESSELFLTKBDTRK", "128 lines, 1 of them printf ranges",
         "\n".join(["%d\t%s" % (k, kbdtrk_label(k)) for k in range(-63, 64)] + ["%03.0f,v"])),
    ]

#!/usr/bin/env python3
"""Writes the layouts of the combination and multi play pages' form sub-pages.

The two play pages are twins: each pair of forms (mixer, audio input, tone adjust, Plexa RTC) is
described once here, for the combination (mode "combi") and the multi setup (mode "multi"), and
written as tools/forms/layouts/<NAME>.txt, which gen_page_forms.py then compiles in.

Usage: tools/forms/gen_play_layouts.py [NAME OUTPUT]
  without arguments every layout is written into tools/forms/layouts/;
  with a form name and a path only that layout is written there (the generated-file check).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

TITLE_BAR = ("bmp", "", "Container_Horizontal_Sub4", 1031, -1, 10, 4, 0, 0)
PANEL = "Container_SubTab_Base"


def title(text):
    return ("text", text, "FontArialB12", 1025, -1, 15, 8, 170, 13)


def label(text, x, y, w):
    return ("text", text, "FontGeneva10", 1026, -1, x, y, w, 13)


def panel(x, y, w, h, image=PANEL):
    return ("bmp", "", image, 1031, -1, x, y, w, h)


def control(cls, image, kind, param, x, y, w, h=13):
    return (cls, "", image, kind, param, x, y, w, h)


def track_base(mode, t):
    return (0x2400 if mode == "combi" else 0x2300) + 0x100 * t


def mixer(mode):
    combi = mode == "combi"
    items = [TITLE_BAR, title("Timbre Mixer" if combi else "Track Mixer")]
    for c in range(2):
        items.append(panel(10 + 392 * c, 24, 381, 200))
    for c in range(2):
        x0 = 10 + 392 * c
        items += [label("Program", x0 + 40, 28, 129), label("Pan", x0 + 173, 28, 96),
                  label("Volume", x0 + 273, 28, 96)]
    for t in range(16):
        x0, y = 10 + 392 * (t // 8), 46 + 18 * (t % 8)
        items.append(label(str(t + 1), x0 + 6, y, 16))
    for t in range(16):
        x0, y, base = 10 + 392 * (t // 8), 46 + 18 * (t % 8), track_base(mode, t)
        if combi:
            items.append(control("push", "Switch_Mute", 1028, base + 0x29, x0 + 24, y, 13))
        items.append(control("progselect" if combi else "progselectL", "", 1027, base, x0 + 40, y, 129))
        items.append(control("valuebar2", "", 1029, base + 1, x0 + 173, y, 96))
        items.append(control("valuebar", "", 1029, base + 2, x0 + 273, y, 96))
    return items


AUDIO_INPUTS = ["Analog 1", "Analog 2", "S/P DIF L", "S/P DIF R", "FireWire L", "FireWire R"]
# Column head, class, x, width and offset from the input's base, left to right.
AUDIO_COLUMNS = [("Play/Mute", "push", 95, 13, 7), ("Pan", "valuebar", 130, 96, 1),
                 ("Level", "valuebar", 230, 96, 0), ("Bus", "popupmenu", 330, 65, 4),
                 ("FX Bus", "popupmenu", 400, 65, 5), ("Aux Bus", "popupmenu", 470, 65, 6),
                 ("Send1", "valuebar", 540, 96, 2), ("Send2", "valuebar", 640, 96, 3)]


def audio_input(mode):
    combi = mode == "combi"
    first = 0x4400 if combi else 0x5300
    items = [TITLE_BAR, title("Audio Input"), panel(10, 24, 781, 200),
             label("Use Global Setting", 576, 8, 110),
             control("checkbox", "", 1028, 0x120 if combi else 0x1D, 560, 8, 13)]
    for head, _, x, w, _ in AUDIO_COLUMNS:
        items.append(label(head, x, 28, max(w, 45)))
    for i, name in enumerate(AUDIO_INPUTS):
        items.append(label(name, 20, 46 + 18 * i, 70))
    for i in range(len(AUDIO_INPUTS)):
        y, base = 46 + 18 * i, first + 0x100 * i
        for _, cls, x, w, offset in AUDIO_COLUMNS:
            image = "Switch_Mute" if cls == "push" else ""
            kind = {"push": 1028, "valuebar": 1029, "popupmenu": 1027}[cls]
            items.append(control(cls, image, kind, base + offset, x, y, w))
    return items


def plexa_rtc(mode):
    combi = mode == "combi"
    master = 0x0F00 if combi else 0x0E00
    items = [TITLE_BAR, title("PLEXA RTC"), label("Module Select", 500, 8, 80),
             control("popupmenu", "", 1027, 0x0D05 if combi else 0x0C05, 585, 8, 65),
             panel(10, 42, 24, 182)]
    for r in range(8):
        items.append(label(str(r + 1), 16, 64 + 18 * r, 16))
    for s in range(8):
        x = 38 + 95 * s
        items += [panel(x - 2, 24, 93, 18, "Container_Horizontal_Sub1"), label("Scene%d" % (s + 1), x + 2, 26, 80),
                  panel(x - 2, 42, 93, 182), label("Switch", x - 2, 46, 40), label("Slider", x + 40, 46, 40)]
    for s in range(8):
        x = 38 + 95 * s
        for r in range(8):
            y = 64 + 18 * r
            items.append(control("push", "Switch_ON_L", 1028, master + 8 * s + r, x, y, 13))
            items.append(control("edittext", "", 1030, master + 0x40 + 8 * s + r, x + 42, y, 40))
    return items


LAYOUTS = {
    "ID_COMBI_PLAY_MIXER": (mixer, "combi"),
    "ID_MULTI_PLAY_MIXER": (mixer, "multi"),
    "ID_COMBI_PLAY_AUDIOINPUT": (audio_input, "combi"),
    "ID_MULTI_PLAY_AUDIOINPUT": (audio_input, "multi"),
    "ID_COMBI_PLAY_PLEXARTC": (plexa_rtc, "combi"),
    "ID_MULTI_PLAY_PLEXARTC": (plexa_rtc, "multi"),
}


def field(value):
    if isinstance(value, int):
        return "0x%X" % value if 0 < value < 0x10000 and value > 0x100 else str(value)
    return value


def write(name, path):
    build, mode = LAYOUTS[name]
    lines = ["# Generated by tools/forms/gen_play_layouts.py; do not edit.",
             "# class | text | font or image | kind | parameter id | x | y | width | height"]
    lines += [" | ".join(field(v) for v in item) for item in build(mode)]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 3:
        write(sys.argv[1], sys.argv[2])
    else:
        for layout in LAYOUTS:
            write(layout, os.path.join(HERE, "layouts", layout + ".txt"))

#!/usr/bin/env python3
"""Writes the layouts of the combination and multi play pages' form sub-pages.

The two play pages are twins: each pair of forms (mixer, audio input, tone adjust, Plexa RTC) is
described once here, for the combination (mode "combi") and the multi setup (mode "multi"), and
written as tools/forms/layouts/<NAME>.txt, which gen_page_forms.py then compiles in.

Usage: tools/forms/gen_play_layouts.py [NAME OUTPUT]
  without arguments every layout is written into tools/forms/layouts/;
  with a form name and a path only that layout is written there (the generated-file check).
"""
from form_layout import LABEL_OFFSET, bar, control, head, label, main, panel, title, track_base


def mixer(mode):
    combi = mode == "combi"
    items = [bar(), title("Timbre Mixer" if combi else "Track Mixer")]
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
            items.append(control("push", base + 0x29, x0 + 24, y, 13, picture="Switch_Mute"))
        items.append(control("progselect" if combi else "progselectL", base, x0 + 40, y, 129))
        items.append(control("valuebar2", base + 1, x0 + 173, y, 96))
        items.append(control("valuebar", base + 2, x0 + 273, y, 96))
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
    items = [bar(), title("Audio Input"), panel(10, 24, 781, 200),
             label("Use Global Setting", 576, 8, 110),
             control("checkbox", 0x120 if combi else 0x1D, 560, 8, 13)]
    for text, _, x, w, _ in AUDIO_COLUMNS:
        items.append(label(text, x, 28, max(w, 45)))
    for i, name in enumerate(AUDIO_INPUTS):
        items.append(label(name, 20, 46 + 18 * i, 70))
    for i in range(len(AUDIO_INPUTS)):
        y, base = 46 + 18 * i, first + 0x100 * i
        for _, cls, x, w, offset in AUDIO_COLUMNS:
            picture = "Switch_Mute" if cls == "push" else ""
            items.append(control(cls, base + offset, x, y, w, picture=picture))
    return items


def plexa_rtc(mode):
    combi = mode == "combi"
    master = 0x0F00 if combi else 0x0E00
    items = [bar(), title("PLEXA RTC"), label("Module Select", 500, 8, 80),
             control("popupmenu", 0x0D05 if combi else 0x0C05, 585, 8, 65),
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
            items.append(control("push", master + 8 * s + r, x, y, 13, picture="Switch_ON_L"))
            items.append(control("edittext", master + 0x40 + 8 * s + r, x + 42, y, 40))
    return items


def tone_adjust(mode):
    combi = mode == "combi"
    first = 0x3400 if combi else 0x4300  # timbre 0's slots; the page moves them to the selected one
    heads = [("Assign", 30, 60), ("Type", 160, 30), ("On/Off", 196, 40), ("Value", 243, 60),
             ("Assign", 422, 60), ("Type", 552, 30), ("Value", 593, 60)]
    items = [bar(name="Container_Horizontal_Sub1"),
             panel(10, 24, 389, 19), panel(10, 44, 389, 182), panel(401, 24, 390, 19), panel(401, 44, 390, 182),
             title("Tone Adjust"), title("Switch", 15, 28, 100), title("Slider", 407, 28, 100)]
    items += [head(text, x, 46, w) for text, x, w in heads]
    items += [control("checkbox", 0x121 if combi else 0x1E, 220, 6, 13),
              label("Auto Load Prog", 236, 6, 90),
              label("Timbre Select" if combi else "Track Select", 420, 6, 80),
              control("popupmenu", 0x11E if combi else 0x1B, 505, 6, 65)]
    for i in range(16):
        switch = i < 8
        number_x, select_x = (15, 28) if switch else (407, 420)
        y = 64 + 18 * (i % 8)
        s = 3 * i if switch else 24 + 2 * (i - 8)
        items.append(label(str(i % 8 + 1), number_x, y, 12))
        items.append(control("paramselL", first + s, select_x, y, 128))
        # The Type column's text carries the selector's label id: it shows and hides with it.
        items.append(label("", select_x + 135, y, 30, first + s + LABEL_OFFSET, "FontArialB12"))
        if switch:
            items.append(control("push", first + s + 1, 199, y, 13, picture="Switch_ON_L"))
            items.append(control("edittext", first + s + 2, 239, y, 154))
        else:
            items.append(control("edittext", first + s + 1, 591, y, 154))
    return items


LAYOUTS = {
    "ID_COMBI_PLAY_MIXER": (mixer, "combi"),
    "ID_MULTI_PLAY_MIXER": (mixer, "multi"),
    "ID_COMBI_PLAY_AUDIOINPUT": (audio_input, "combi"),
    "ID_MULTI_PLAY_AUDIOINPUT": (audio_input, "multi"),
    "ID_COMBI_PLAY_TONEADJUST": (tone_adjust, "combi"),
    "ID_MULTI_PLAY_TONEADJUST": (tone_adjust, "multi"),
    "ID_COMBI_PLAY_PLEXARTC": (plexa_rtc, "combi"),
    "ID_MULTI_PLAY_PLEXARTC": (plexa_rtc, "multi"),
}


if __name__ == "__main__":
    main(__file__, LAYOUTS)

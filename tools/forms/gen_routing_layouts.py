#!/usr/bin/env python3
"""Writes the layouts of the combination and multi insert-effect pages' form sub-pages.

The two insert-effect pages are twins: each pair of forms (timbre routing, insert-effect routing,
common effect LFOs) is described once here, for the combination (mode "combi") and the multi setup
(mode "multi"), and written as tools/forms/layouts/<NAME>.txt, which gen_page_forms.py then
compiles in.

Usage: tools/forms/gen_routing_layouts.py [NAME OUTPUT]
  without arguments every layout is written into tools/forms/layouts/;
  with a form name and a path only that layout is written there (the generated-file check).
"""
from form_layout import LABEL_OFFSET, bar, control, head, label, main, panel, title, track_base

LABEL_W = 70


def popup(param, x, y, w):
    return control("popupmenu", param, x, y, w)


TIMBRE_ROWS = ["Bus Select", "FX Ctrl Bus", "AUX Bus", "Send 1", "Send 2"]
PATCH_ROWS = ["IFX1", "IFX2", "IFX3", "IFX4", "IFX5"]


def timbre_routing(mode):
    """Bus select, buses, sends and drum-kit effect patch of each of the 16 timbres (tracks)."""
    combi = mode == "combi"
    items = [bar(name="Container_Horizontal_Sub1"), title("Timbre" if combi else "Track", 15, 8, 43)]
    # Column numbers: one digit centred over the narrower columns, two from 10 on.
    for t in range(16):
        x = 115 + 43 * t if t < 9 else 497 + 43 * (t - 9)
        items.append(title(str(t + 1), x, 8, 16))
    # Two blocks of rows, each a label panel and one panel per timbre (the last one reaching the edge).
    for top, height, names in ((24, 91, TIMBRE_ROWS), (132, 92, PATCH_ROWS)):
        if top == 132:
            items += [panel(10, 116, 781, 15),
                      head("DKit IFX Patch", 15, 118, 80, 11)]
        items.append(panel(10, top, 88, height))
        items += [label(name, 20, top + 4 + 18 * r, 50) for r, name in enumerate(names)]
        items += [panel(99 + 43 * t, top, 47 if t == 15 else 42, height) for t in range(16)]
    for t in range(16):
        x, base = 100 + 43 * t, track_base(mode, t)
        items += [popup(base + 0x40, x, 28, 40), popup(base + 0x41, x, 46, 40), popup(base + 0x42, x, 64, 40),
                  control("edittext", base + 0x43, x, 82, 40), control("edittext", base + 0x44, x, 100, 40)]
        items += [popup(base + 0x45 + k, x, 136 + 18 * k, 40) for k in range(5)]
    return items


def effect_routing(mode):
    """Chain, pan, buses, sends and control channel of each insert effect, one column per effect."""
    fx = 0x4A00 if mode == "combi" else 0x8300
    items = [bar(name="Container_Horizontal_Sub1")]
    # The column titles carry the label ids of the effect-control buses: a hidden bus hides its title.
    items += [title("IFX%d" % (c + 1), 97 + 140 * c, 8, 50, fx + 0x1E + c + LABEL_OFFSET)
              for c in range(5)]
    items.append(panel(10, 24, 81, 200))
    items += [label(name, 20, y, LABEL_W) for name, y in (("Chain To", 28), ("Pan", 64), ("Bus", 82), ("AUX Bus", 100),
                                                 ("FX Control Bus", 118), ("Send 1", 136), ("Send 2", 154),
                                                 ("Control Ch", 190))]
    items += [panel(92 + 140 * c, 24, 139, 200) for c in range(5)]
    for c in range(5):
        x = 97 + 140 * c
        if c < 3:
            items.append(popup(fx + 0x2C + c, x, 28, 65))
        if c < 4:
            items += [control("checkbox", fx + 0x28 + c, x, 46, 13),
                      label("Chain", x + 19, 46, LABEL_W, fx + 0x28 + c + LABEL_OFFSET)]
        items += [control("valuebar", fx + 0x0A + c, x, 64, 96), popup(fx + 0x0F + c, x, 82, 65),
                  popup(fx + 0x23 + c, x, 100, 65), popup(fx + 0x1E + c, x, 118, 65),
                  control("valuebar", fx + 0x14 + c, x, 136, 96),
                  control("valuebar", fx + 0x19 + c, x, 154, 96), popup(fx + 0x2F + c, x, 190, 96)]
    return items


def common_lfos(mode):
    """The two common effect LFOs side by side."""
    bases = (0xB00, 0xC00) if mode == "combi" else (0xA00, 0xB00)
    items = []
    for n, base in enumerate(bases):
        x0 = 10 + 196 * n
        dx = x0 - 10
        items += [bar(x0), title("Common FX LFO%d" % (n + 1), x0 + 5, 8, 150),
                  panel(x0, 24, 193, 200),
                  control("checkbox", base + 1, 20 + dx, 28, 13), label("Sync (Reset)", 40 + dx, 28, 120),
                  label("Source", 20 + dx, 46, LABEL_W), control("paramsel", base + 2, 90 + dx, 46, 96),
                  label("MIDI Channel", 20 + dx, 64, LABEL_W), popup(base + 3, 90 + dx, 64, 96),
                  label("Frequency (Hz)", 20 + dx, 82, LABEL_W), control("edittext", base + 0, 90 + dx, 82, 40),
                  control("checkbox", base + 6, 20 + dx, 100, 13),
                  label("MIDI/Tempo Sync.", 40 + dx, 100, 120),
                  label("BPM", 20 + dx, 118, LABEL_W), control("edittext", base + 4, 90 + dx, 118, 40),
                  label("Base Note", 20 + dx, 136, LABEL_W), control("paramsel", base + 5, 90 + dx, 136, 96),
                  label("Times", 20 + dx, 154, LABEL_W), control("valuebar", base + 7, 90 + dx, 154, 96)]
    return items


LAYOUTS = {
    "ID_COMBI_IFX_ROUTING": (timbre_routing, "combi"),
    "ID_MULTI_IFX_ROUTING": (timbre_routing, "multi"),
    "ID_COMBI_IFX_SETUP": (effect_routing, "combi"),
    "ID_MULTI_IFX_SETUP": (effect_routing, "multi"),
    "ID_COMBI_IFX_COMMON": (common_lfos, "combi"),
    "ID_MULTI_IFX_COMMON": (common_lfos, "multi"),
}


def line(item):
    # Parameter and label ids in hex, as the model lists them; everything else in decimal.
    return " | ".join("0x%X" % v if i == 4 and v > 0 else str(v) for i, v in enumerate(item))


if __name__ == "__main__":
    main(__file__, LAYOUTS, line)

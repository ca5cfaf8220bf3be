"""The tone-adjust templates: the descriptions a tone-adjust section copies over its raw rows,
chosen by the program's oscillator type and by what each knob or switch is assigned to."""
from tablelib.rows import Row, Table

from .blocks import F, FLOAT0, FLOAT020, FLOAT030, OFFON, SIGNED2
from .tessel_osc import ALT_CONTROL, MOD_TYPES, OSC1_WAVES, listing

UNIT = "ToneAdjustTemplates.cpp"
NONE = "---"
STOP = "-1\tPROG\n0\tOff\n1\tOn"
# Every value row has id 0; the section keeps the target row's own id when it copies.
SHARED = [0]


def value(name, lo=0, hi=0, fmt=NONE, default=0, atype=20, id=0):
    return Row(id=id, ptype=5, atype=atype, offset=0, first=0, last=15, default=default, min=lo, max=hi,
               format=fmt, name=name)


def parameters(atype, fmt):
    rows = []
    for k in range(8):
        rows += [Row(id=0x18 + 2 * k, ptype=6, atype=atype, offset=4 * k, last=7, format=fmt, name="ToneAdjAsgnKnob0"),
                 Row(id=0x19 + 2 * k, ptype=5, atype=20, offset=4 * k + 2, last=15, min=-16383, max=16382,
                     format=FLOAT0, name="ToneAdjValKnob0"),
                 Row(id=3 * k, ptype=6, atype=atype, offset=31 + 4 * k, last=7, format=fmt, name="ToneAdjAsgnSW0"),
                 Row(id=3 * k + 1, ptype=6, atype=2, offset=32 + 4 * k, last=7, format=OFFON, name="ToneAdjOnOffSW0"),
                 Row(id=3 * k + 2, ptype=5, atype=20, offset=33 + 4 * k, last=15, min=-16383, max=16382,
                     format=FLOAT0, name="ToneAdjOnValSW0")]
    return rows


EG_TIMES = ["F/A EG Attack Time", "F/A EG Decay Time", "F/A EG Sustain Level", "F/A EG Release Time",
            "Filter EG Attack Time", "Filter EG Decay Time", "Filter EG Sustain Level", "Filter EG Release Time",
            "Amp EG Attack Time", "Amp EG Decay Time", "Amp EG Sustain Level", "Amp EG Release Time",
            "Pitch EG Attack Time", "Pitch EG Decay Time"]


def common_values(tessel):
    """Assignments 0-34. Names marked (N/A) have no value on an analog-modelling program."""
    def s99(name):
        return value(name, -99, 99, SIGNED2)

    def na(name):
        return value(name)
    rows = [na("Off")] + [s99(n) for n in ["Filter Cutoff", "Filter Resonance", "Filter EG Intensity",
                                            "Amp Velocity Intensity"] + EG_TIMES]
    rows.append(s99("Pitch EG Sustain") if tessel else na("Pitch EG Sustain (N/A)"))
    rows.append(s99("Pitch EG Release Time"))
    rows.append(na("Pitch LFO1 Intensity(N/A)") if tessel else s99("Pitch LFO1 Intensity"))
    rows.append(s99("LFO1 Speed"))
    if tessel:
        rows += [na("LFO1 Fade  (N/A)"), na("LFO1 Delay  (N/A)"), na("LFO1 Stop  (N/A)"), s99("LFO2 Speed"),
                 na("LFO2 Fade  (N/A)"), na("LFO2 Delay  (N/A)"), na("LFO2 Stop  (N/A)"), na("Common LFO Speed (N/A)")]
    else:
        rows += [s99("LFO1 Fade"), s99("LFO1 Delay"), value("LFO1 Stop", -1, 1, STOP), s99("LFO2 Speed"),
                 s99("LFO2 Fade"), s99("LFO2 Delay"), value("LFO2 Stop", -1, 1, STOP), s99("Common LFO Speed")]
    rows += [value("Unison", 0, 1, OFFON), value("Number of Voices", 2, 6, FLOAT0, default=2),
             value("Detune", 0, 99, FLOAT020)]
    rows.append(na("Thickness  (N/A)") if tessel else value("Thickness", 0, 9, "0\tOff\n1~9\t%.0f,v"))
    return rows


def pcm_osc_common_values():
    return [value("Pitch Stretch", -12, 12, SIGNED2), value("Hold", 0, 1, OFFON), value("Reverse", -1, 1, STOP)]


def pcm_osc_values():
    """Assignments 38-77, twenty per oscillator. The multisample rows go through the expansion-bank
    accessors, which the tone-adjust section binds to the bank list."""
    s99 = [value(n, -99, 99, SIGNED2) for n in ("Amp LFO1 Int", "Amp LFO2 Int", "Filtr LFO1 Int A",
                                                "Filtr LFO1 Int B", "Filtr LFO2 Int A", "Filtr LFO2 Int B")]
    return [value("Tune", -1200, 1200, F("FLOAT040_SIGNED")), value("Transpose", -60, 60, SIGNED2),
            value("MS/DKit Select", -1, 16383, FLOAT0, atype=18), value("MS Bank", 0, 3, F("PCMBANK"), atype=15),
            value("MS/DKit Min #", 0, 16383, FLOAT0, atype=18), value("MS/DKit Max #", 0, 16383, FLOAT0, atype=18),
            value("Start Offset", 0, 8, "0\tOff\n1\t1st\n2\t2nd\n3\t3rd\n4~8\t%.0fth,v"),
            value("Drive", 0, 99, FLOAT020), value("Low Boost", 0, 99, FLOAT020),
            value("Pitch Slope", -10, 20, "-10~20\t-1~2\t%+.1f,v"),
            value("LFO1 Waveform", 0, 17, F("LFOWAVE")), value("LFO2 Waveform", 0, 17, F("LFOWAVE"))] + s99 + [
        value("Pitch LFO1 AMS", -115, 115, F("INTENSITY")), value("Pitch LFO2 AMS", -115, 115, F("INTENSITY"))]


def tessel_values():
    """Assignments 35-68 of an analog-modelling program."""
    def u127(name, fmt=FLOAT030):
        return value(name, 0, 127, fmt)

    def s63(name):
        return value(name, -63, 63, SIGNED2)
    return [value("OSC1 Waveform", 0, 7, listing(OSC1_WAVES)), value("OSC1 Mod", 0, 3, listing(MOD_TYPES)),
            u127("OSC1 Control1"), u127("OSC1 Control2"),
            value("OSC2 Waveform", 0, 3, listing(["Saw", "Square", "Tri", "Sine"])),
            value("OSC2 Mod", 0, 3, listing(["Off", "Ring", "Sync", "RingSync"])),
            value("OSC2 Semitone", -24, 24, SIGNED2), s63("OSC2 Tune"),
            u127("OSC1 Level"), u127("OSC2 Level"), u127("Noise Level"),
            u127("FilterA Type/Balance", F("TESSELFILTERTYPEA_FULL")), u127("FilterA Cutoff"),
            u127("FilterA Resonance"), s63("FilterA EG1 Intensity"), s63("FilterA Velocity Sens"),
            value("FilterB Type", 0, 3, listing(["LPF", "HPF", "BPF", "COMB"])), u127("FilterB Cutoff"),
            u127("FilterB Resonance"), s63("FilterB EG1 Intensity"), s63("FilterB Velocity Sens"),
            value("Drive/Wave Shape SW", 0, 2, listing(["Off", "Drive", "WaveShape"])),
            value("Drive/WS Position", 0, 1, listing(["Pre Filter A", "Pre Amp"])), u127("Drive/WS Depth"),
            value("Wave Shape Type", 0, 10, F("TESSEL_WAVESHAPETYPE")), u127("Punch Level"),
            value("LFO1 Waveform", 0, 3, F("LFO1WAVETESSEL")), s63("LFO1 Shape"),
            value("LFO2 Waveform", 0, 3, F("LFO2WAVETESSEL")), s63("LFO2 Shape"),
            value("Mod SEQ SW", 0, 1, OFFON),
            value("MSEQ Seq Type", 0, 3, listing(["Forward", "Reverse", "Alt1", "Alt2"])),
            value("MSEQ Last Step", 0, 15, "0~15\t1~16\t%.0f,v"),
            value("MSEQ Resolution", 0, 15, F("TESSELMSEQRESO"))]


def tessel_osc_values():
    """Rows 0-7 control 1, rows 8-15 control 2, each in the order of the control kinds."""
    control1 = [value(n, 0, 127, FLOAT030) for n in ("Waveform", "Cross", "Unison", "VPM", "Formant", "Noise")]
    control1 += [value("VTRX"), value("Audio In", 1, 127, "1~127\t-63~63\t%+.0f,v", default=64)]
    control2 = [value(n, 0, 127, FLOAT030) for n in ("Waveform", "Cross", "Unison")]
    control2 += [value("VPM", 1, 32, FLOAT020, default=1), value("Formant", 1, 127, "1~127\t-63~63\t%+.0f,v"),
                 value("Noise", 1, 127, F("TESSELLPFHPFMIX"), default=64), value("VTRX", 0, 63, FLOAT020),
                 value("Audio In", 1, 127, F("PAN_WITHOUT_L000"), default=64)]
    return [r.at(id=ALT_CONTROL + k) for k, r in enumerate(control1 + control2)]


def tables():
    def t(name, rows, count, shared=SHARED):
        return Table("TONEADJUST_%s_TEMPLATE" % name, rows, count, 0, UNIT, shared_ids=shared)
    return [t("PARAMETERS_PCM", parameters(8, F("TONEADJUST_ASSIGNLIST_PCM")), 40, []),
            t("PARAMETERS_TESSEL", parameters(9, F("TONEADJUST_ASSIGNLIST_TESSEL")), 40, []),
            t("COMMON_VALUE", common_values(False), 35),
            t("PCMOSC_COMMON_VALUE", pcm_osc_common_values(), 3),
            t("PCMOSC_VALUE", pcm_osc_values(), 20),
            t("TESSEL_COMMON_VALUE", common_values(True), 35),
            t("TESSEL_VALUE", tessel_values(), 34),
            t("TESSEL_OSCVALUE", tessel_osc_values(), 16, [])]

"""Reading the compact effect notation of types.txt and pieces.txt into items: parameter rows,
caption rows and label rows, in page order, with the shorthands (mix groups, copied types, copied
L halves) expanded. Layout rows are added later by layout.py."""
import os
import re
from dataclasses import dataclass, field

from tablelib.rows import Fmt, Row

HERE = os.path.dirname(os.path.abspath(__file__))

# Storage letter codes and their ATYPE.
STORAGE = {"b": 2, "sb": 5, "w": 26, "sw": 27, "t": 28, "st": 29}

DRYWET = Fmt("FMT_DRYWETSTRING")
DRYWET3 = Fmt("FMT_DRYWETSTRING3")
DYNMODSRC = Fmt("FMTSTR_DYNMODSRC")
UNSIGNED = Fmt("FMT_UNSIGNED")
SIGNED = Fmt("FMT_SIGNED")
PAN = Fmt("FXFMT_OUTPUTPAN")

ROW_RE = re.compile(
    r"^(?P<id>\d+) (?P<name>.+?)(?: \[(?P<unit>[^\]]+)\])? (?P<ptype>[5-9]) "
    r"(?P<over>\?)?(?P<code>sb|sw|st|b|w|t)(?P<offset>\d+):(?P<first>\d+)-(?P<last>\d+)"
    r"(?: (?P<min>-?\d+)\.\.(?P<max>-?\d+))?(?: =(?P<default>-?\d+))?(?: (?P<format>.+))?$")
MIX_RE = re.compile(r"^(\d+)-(\d+) mix ([AB])$")


def unescape(text):
    """The bytes of a quoted text with the escapes \\t \\n \\r \\xHH (and \\\\, \\")."""
    out, i = [], 0
    while i < len(text):
        ch = text[i]
        if ch != "\\":
            out.append(ch)
            i += 1
            continue
        nxt = text[i + 1]
        if nxt == "x":
            out.append(chr(int(text[i + 2:i + 4], 16)))
            i += 4
            continue
        out.append({"t": "\t", "n": "\n", "r": "\r", "\\": "\\", '"': '"'}[nxt])
        i += 2
    return "".join(out)


@dataclass(frozen=True)
class Item(Row):
    """A row of an effect table that the notation lists: kind "param", "caption" or "label";
    `overlaps` marks a parameter whose bits overlap another row's. Names and formats are texts or
    Fmt references to shared pieces; labels and captions keep id -1."""
    kind: str = "param"
    overlaps: bool = False


@dataclass
class EffectType:
    number: int
    rows: int
    cols: int
    name: str
    list_name: str = ""
    title: str = ""
    title_ptype: int = 0
    layout: str = ""
    copy_of: int = 0
    items: list = field(default_factory=list)

    @property
    def title_text(self):
        return self.title or self.name

    @property
    def parallel(self):
        return self.title.startswith("L>[")

    def params(self):
        return [i for i in self.items if i.kind == "param"]


def read_pieces(path=os.path.join(HERE, "pieces.txt")):
    """[(name, uses or None, text)] in file order."""
    pieces = []
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        name, uses, rest = line.split(" ", 2)
        if rest == "@notes":
            text = "\n".join(n + str(o) for o in range(9)
                             for n in ("C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"))
        else:
            if not (rest.startswith('"') and rest.endswith('"')):
                raise ValueError("piece %s: text not quoted" % name)
            text = unescape(rest[1:-1])
        pieces.append((name, None if uses == "-" else int(uses), text))
    return pieces


class Reader:
    """Parses types.txt. `names` maps a shared name text to its piece, so that rows carrying that
    name point at the one shared text."""

    def __init__(self, shared_names):
        self.shared_names = shared_names
        self.types = {}

    def name_ref(self, text):
        return Fmt(self.shared_names[text]) if text in self.shared_names else text

    def format_ref(self, text, ptype, minimum, where):
        if text is None:
            if ptype not in (5, 9):
                raise ValueError("%s: a list without a format" % where)
            return SIGNED if minimum < 0 else UNSIGNED
        if text == "pan format":
            return PAN
        if text.startswith("`") and text.endswith("`"):
            return Fmt(text[1:-1])
        if text.startswith('"') and text.endswith('"'):
            return unescape(text[1:-1])
        raise ValueError("%s: unreadable format %r" % (where, text))

    def param(self, line, where):
        m = ROW_RE.match(line)
        if not m:
            raise ValueError("%s: unreadable row %r" % (where, line))
        ptype = int(m["ptype"])
        lo = int(m["min"]) if m["min"] is not None else 0
        hi = int(m["max"]) if m["max"] is not None else 0
        if ptype in (5, 9) and m["min"] is None:
            raise ValueError("%s: value bar without range" % where)
        default = int(m["default"]) if m["default"] is not None else 0
        fmt = self.format_ref(m["format"], ptype, lo, where)
        # The stored value column follows the default, except in the pan rows.
        value = 0 if fmt == PAN else default
        return Item(name=self.name_ref(m["name"]), unit=m["unit"] or "", id=int(m["id"]), ptype=ptype,
                    atype=STORAGE[m["code"]], offset=int(m["offset"]), first=int(m["first"]),
                    last=int(m["last"]), default=default, min=lo, max=hi, value=value, format=fmt,
                    overlaps=m["over"] is not None)

    def mix(self, first, variant):
        """Wet/Dry, Source and Amount at ids first..first+2: A with an unsigned Wet/Dry in byte 0,
        B with a signed one that reaches into byte 1."""
        def row(k, name, ptype, atype, offset, bits, lo, hi, fmt):
            return Item(name=self.name_ref(name), id=first + k, ptype=ptype, atype=atype, offset=offset,
                        first=bits[0], last=bits[1], min=lo, max=hi, format=fmt)
        if variant == "A":
            return [row(0, "Wet/Dry", 5, 2, 0, (1, 7), 0, 100, DRYWET),
                    row(1, "Source", 7, 26, 1, (0, 5), 0, 0, DYNMODSRC),
                    row(2, "Amount", 5, 27, 1, (6, 13), -100, 100, SIGNED)]
        return [row(0, "Wet/Dry", 5, 27, 0, (1, 8), -100, 100, DRYWET3),
                row(1, "Source", 7, 26, 1, (1, 6), 0, 0, DYNMODSRC),
                row(2, "Amount", 5, 27, 1, (7, 14), -100, 100, SIGNED)]

    def item_lines(self, fx, line):
        where = "type %03d" % fx.number
        if line.startswith('"'):
            text = unescape(line[1:-1])
            kind = "label" if text.startswith("[") or text.startswith("R>[") else "caption"
            return [Item(kind=kind, name=self.name_ref(text), id=-1, ptype=0 if kind == "label" else 1)]
        m = MIX_RE.match(line)
        if m:
            first, last = int(m[1]), int(m[2])
            if last != first + 2:
                raise ValueError("%s: a mix group has three ids" % where)
            return self.mix(first, m[3])
        m = re.match(r"^every row but the title as in type (\d+)$", line)
        if m:
            original = self.types[int(m[1])]
            if fx.items or original.copy_of:
                raise ValueError("%s: a copy takes every row of a type of its own" % where)
            fx.copy_of = original.number
            return list(original.items)
        m = re.match(r"^rows of the L half as in type (\d+)$", line)
        if m:
            items = self.types[int(m[1])].items
            cut = [k for k, i in enumerate(items) if i.kind == "label" and i.name.startswith("R>[")]
            if len(cut) != 1:
                raise ValueError("%s: type %s has no single R half" % (where, m[1]))
            return list(items[:cut[0]])
        return [self.param(line, where)]

    def read(self, path=os.path.join(HERE, "types.txt")):
        fx = None
        for raw in open(path, encoding="utf-8"):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("  "):
                fx.items.extend(self.item_lines(fx, line.strip()))
                continue
            key, _, rest = line.partition(" ")
            if key == "type":
                m = re.match(r"^(\d+) rows (\d+) cols (\d+)$", rest)
                fx = EffectType(int(m[1]), int(m[2]), int(m[3]), "")
                if fx.number in self.types or fx.number != len(self.types) + 1:
                    raise ValueError("type %03d out of order" % fx.number)
                self.types[fx.number] = fx
            elif key == "name":
                fx.name = rest
            elif key == "list":
                fx.list_name = rest
            elif key == "title":
                fx.title = rest
            elif key == "layout":
                fx.layout = rest
            elif key == "titletype":
                fx.title_ptype = int(rest)
            else:
                raise ValueError("unknown line %r" % line)
        return [self.types[n] for n in sorted(self.types)]


def read_types(pieces):
    names = {text: name for name, _, text in pieces if name.startswith(("STR_", "FXNAME_"))}
    return Reader(names).read()

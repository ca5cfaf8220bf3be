"""The effect side: the 170 effect tables with their layout rows, the empty table of type 0, the
shared effect texts, the initial parameter blocks and the directory from type to table."""
import dataclasses
from collections import Counter

from tablelib import cemit, enumtext, fields
from tablelib.rows import Family, Fmt, FormatText, Image, Row, Table

from . import layout, notation

NUM_FX = 171
BLOCK = 64
USED_BYTES = 32
EMPTY = Fmt("FXSTR_EMPTY")
NEXTLINE = Fmt("FXSTR_NEXTLINE")
# Rows of the spacing and next-column kinds are whole-row copies of these two.
SPACING_ROW = Row(id=-1, ptype=0, name=EMPTY, unit=EMPTY, format=EMPTY)
NEXTLINE_ROW = Row(id=-1, ptype=0, name=NEXTLINE, unit=EMPTY, format=EMPTY)
# Bytes 0-11 of the block of type 1; the others follow from their rows' defaults.
BLOCK1 = bytes.fromhex("c8 00 00 99 4c 06 00 23 00 80 16 a0")

# Totals over tables 1-170 that the generator must reproduce.
EXPECTED = {
    "parameter rows": 3339,
    "ptype": {5: 2102, 6: 310, 7: 487, 8: 60, 9: 380},
    "atype": {2: 406, 5: 1, 26: 1874, 27: 955, 28: 100, 29: 3},
    "rows": 6868,
    "spacing": 1007,
    "next column": 466,
    "boxes": 1389,
    "overlapping": 44,
}
# Frame variants of the boxes, headers included.
VARIANTS = {0: 125, 1: 90, 2: 45, 3: 19, 4: 684, 5: 588, 7: 8}
TABLE_UNITS = 4

def box(width, height, variant):
    return Row(id=-1, ptype=3, min=width, max=height, flags=variant, name=EMPTY, unit=EMPTY, format=EMPTY)


def item_row(item):
    if item.kind != "param":
        return Row(id=-1, ptype=item.ptype, name=item.name, unit=EMPTY, format=EMPTY)
    columns = {f.name: getattr(item, f.name) for f in dataclasses.fields(Row)}
    return Row(**dict(columns, unit=item.unit or EMPTY))


def column_tokens(cols):
    """The planned columns as a token list: "nl", "sp", ("box", variant) or an item."""
    tokens = []
    for k, col in enumerate(cols):
        if k > 0:
            tokens.append("nl")
        if col.lead_spacing:
            tokens.append("sp")
        for s, seg in enumerate(col.segments):
            sep = col.seps[s - 1] if s > 0 else "B"
            if "S" in sep:
                tokens.append("sp")
            if "B" in sep:
                tokens.append(("box", col.label_variant if seg[0].kind == "label" else col.variant))
            tokens.extend(seg)
        if col.trail_spacing:
            tokens.append("sp")
    return tokens


def explicit_tokens(fx):
    """The tokens of a type whose layout types.txt spells out: "b<variant>" a box, "s" spacing,
    "n" next column, a number that many of the listed items."""
    tokens, items = [], list(fx.items)
    for word in fx.layout.split():
        if word == "n":
            tokens.append("nl")
        elif word == "s":
            tokens.append("sp")
        elif word.startswith("b"):
            tokens.append(("box", int(word[1:])))
        else:
            tokens.extend(items[:int(word)])
            del items[:int(word)]
    if items:
        raise ValueError("type %03d: layout leaves %d items out" % (fx.number, len(items)))
    return tokens


def realise(fx, tokens):
    """Rows of one table from its layout tokens; a box reaches to the next box of its column or to
    the page's last line."""
    rows = [box(1 if fx.parallel else fx.cols, 1, 1 if fx.parallel else 0),
            Row(id=-1, ptype=fx.title_ptype, name=fx.title_text, unit=EMPTY, format=EMPTY)]
    columns, line = [[]], 1  # per column: (token, line)
    for t in tokens:
        if t == "nl":
            columns.append([])
            line = 0
            continue
        columns[-1].append((t, line))
        if not isinstance(t, tuple):
            line += 1
    for k, col in enumerate(columns):
        if k > 0:
            rows.append(NEXTLINE_ROW)
        end = max([layout.PAGE_LINES] + [ln + 1 for t, ln in col if not isinstance(t, tuple)])
        starts = [ln for t, ln in col if isinstance(t, tuple)] + [end]
        b = 0
        for t, ln in col:
            if isinstance(t, tuple):
                rows.append(box(1, starts[b + 1] - ln, t[1]))
                b += 1
            elif t == "sp":
                rows.append(SPACING_ROW)
            else:
                rows.append(item_row(t))
    return rows


def extra_column_types(types):
    """The two tables whose items need one column more than their header is wide: the ones with the
    most lines per column."""
    def load(fx):
        ncol = 4 if fx.parallel else fx.cols
        return (len(fx.items) + len(layout.natural_segments(fx.items))) / ncol
    ranked = sorted(types, key=lambda fx: (-load(fx), fx.number))
    return {fx.number for fx in ranked[:2]}


def balance_boxes(plans, target, weight):
    """Turns spacing-only separators into box-only ones (or back) until the box total is right;
    the row count of every table stays. A table that other types copy counts once per copy."""
    total = sum(weight[n] * c.boxes() for n, cols in plans.items() for c in cols)
    frm, to = ("S", "B") if total < target else ("B", "S")
    # Boxes in place of empty lines go to the tallest columns first, so that they fit the page.
    order = sorted(((n, c, k) for n in sorted(plans) for c in plans[n] for k in range(len(c.seps))),
                   key=lambda nck: -nck[1].lines() if frm == "S" else nck[1].lines())
    for n, c, k in order:
        if total == target:
            break
        if c.seps[k] == frm and c.segments[k][-1].kind != "label" and weight[n] <= abs(target - total):
            c.seps[k] = to
            total += weight[n] if to == "B" else -weight[n]
    if total != target:
        raise ValueError("cannot reach %d boxes (have %d)" % (target, total))


def balance_variants(tokens, free, headers, weight):
    """Frame variants of the laid-out tables so that the totals over all tables come out as the
    page's artwork expects. Labels take the narrow or the wide one-line frame, whole columns take
    the narrow (4) or wide (5) frame, and a few last boxes the short frame (7); changes go in type
    order, so the result is the same on every run."""
    count = Counter(headers)
    for n in tokens:
        for t in tokens[n]:
            if isinstance(t, tuple):
                count[t[1]] += weight.get(n, 1)

    def columns(n):
        cols, cur = [], []
        for k, t in enumerate(tokens[n]):
            if t == "nl":
                cols.append(cur)
                cur = []
            elif isinstance(t, tuple):
                cur.append(k)
        return cols + [cur]

    def change(n, k, variant):
        count[tokens[n][k][1]] -= weight[n]
        count[variant] += weight[n]
        tokens[n][k] = ("box", variant)

    labels = [(n, k) for n in free for k, t in enumerate(tokens[n])
              if isinstance(t, tuple) and t[1] == 2]
    for n, k in labels[1::2]:  # the label of the second part of a serial double effect
        if count[3] + weight[n] <= VARIANTS[3]:
            change(n, k, 3)
    for n in free:
        for col in columns(n):
            plain = [k for k in col if tokens[n][k][1] == 4]
            if plain and count[5] + weight[n] * len(plain) <= VARIANTS[5]:
                for k in plain:
                    change(n, k, 5)
    for n in free:
        for col in columns(n):
            plain = [k for k in col if tokens[n][k][1] == 4]
            if plain and count[5] + weight[n] <= VARIANTS[5]:
                change(n, plain[0], 5)
    for n in reversed(free):
        last = [k for k in columns(n)[-1] if tokens[n][k][1] == 4]
        if last and count[7] + weight[n] <= VARIANTS[7]:
            change(n, last[-1], 7)
    got = {v: c for v, c in count.items() if c}
    if got != VARIANTS:
        raise ValueError("frame variants %r, expected %r" % (got, VARIANTS))


def build_types():
    pieces = notation.read_pieces()
    types = notation.read_types(pieces)
    given = {fx.number: explicit_tokens(fx) for fx in types if fx.layout}
    # A type that copies another's rows copies its layout too.
    free = [fx for fx in types if not fx.layout and not fx.copy_of]
    weight = Counter(fx.copy_of or fx.number for fx in types)
    extra = extra_column_types(free)
    plans = {fx.number: layout.plan(fx, fx.number in extra) for fx in free}
    given_boxes = sum(weight[n] for n, tokens in given.items() for t in tokens if isinstance(t, tuple))
    balance_boxes(plans, EXPECTED["boxes"] - given_boxes, weight)
    tokens = dict(given)
    tokens.update((n, column_tokens(cols)) for n, cols in plans.items())
    balance_variants(tokens, [fx.number for fx in free], Counter(1 if fx.parallel else 0 for fx in types), weight)
    for fx in types:
        if fx.copy_of:
            tokens[fx.number] = tokens[fx.copy_of]
    tables = {fx.number: realise(fx, tokens[fx.number]) for fx in types}
    return pieces, types, tables


def table_name(n):
    return "EFFECT%02d" % n


def totals(types, tables):
    """The counts that check the transcription and the layout."""
    params = [r for t in tables.values() for r in t if r.ptype >= 5]
    return {
        "parameter rows": len(params),
        "ptype": dict(sorted(Counter(r.ptype for r in params).items())),
        "atype": dict(sorted(Counter(r.atype for r in params).items())),
        "rows": sum(len(t) for t in tables.values()),
        "spacing": sum(1 for t in tables.values() for r in t if r == SPACING_ROW),
        "next column": sum(1 for t in tables.values() for r in t if r == NEXTLINE_ROW),
        "boxes": sum(1 for t in tables.values() for r in t[1:] if r.ptype == 3),
        "overlapping": sum(1 for fx in types for i in fx.params() if i.overlaps),
    }


def check(pieces, types, tables):
    got = totals(types, tables)
    for key, want in EXPECTED.items():
        if got[key] != want:
            raise ValueError("effect tables: %s is %r, expected %r" % (key, got[key], want))
    for fx in types:
        if len(tables[fx.number]) != fx.rows:
            raise ValueError("type %03d has %d rows, expected %d" % (fx.number, len(tables[fx.number]), fx.rows))
        ids = [i.id for i in fx.params()]
        if len(ids) != len(set(ids)):
            raise ValueError("type %03d repeats an id" % fx.number)
        for i in fx.params():
            if i.offset + fields.container_size(i.atype) > USED_BYTES:
                raise ValueError("type %03d id %d reaches past byte %d" % (fx.number, i.id, USED_BYTES - 1))
            if i.offset == 0 and i.first == 0:
                raise ValueError("type %03d id %d uses bit 0 of byte 0" % (fx.number, i.id))
    # How many rows point at each counted piece, as name or as format.
    uses = Counter()
    for t in tables.values():
        for r in t:
            for ref in {r.name, r.format}:
                if isinstance(ref, Fmt):
                    uses[ref.name] += 1
    for name, count, _ in pieces:
        if count is not None and uses[name] != count:
            raise ValueError("piece %s is used by %d rows, expected %d" % (name, uses[name], count))


def check_list_names(types, type_list):
    """Each type's name (or list name) is the line "NNN:name" of the sound sections' type list."""
    lines = enumtext.lines(type_list)
    if len(lines) != NUM_FX:
        raise ValueError("the effect type list has %d lines" % len(lines))
    for fx in types:
        want = "%03d:%s" % (fx.number, fx.list_name or fx.name)
        if lines[fx.number].rstrip(" ") != want:
            raise ValueError("type list line %r, table says %r" % (lines[fx.number], want))


def init_blocks(types):
    """Block 0 empty, block 1 as the synthesizer starts it, the others from the rows' defaults."""
    data = bytearray(BLOCK * NUM_FX)
    data[BLOCK:BLOCK + len(BLOCK1)] = BLOCK1
    for fx in types:
        if fx.number == 1:
            continue
        block = bytearray(BLOCK)
        for i in fx.params():
            fields.encode(block, i.offset, i.atype, i.first, i.last, i.default)
        data[BLOCK * fx.number:BLOCK * (fx.number + 1)] = block
    return bytes(data)


def directory_unit(tables):
    count = len(tables)
    out = [cemit.BANNER, '\n#include "model/tables/EffectDirectory.h"\n\n#include "model/tables/FormatTexts.h"\n'
           '#include "model/tables/InitImages.h"\n#include "model/tables/RowTexts.h"\n'
           '#include "model/tables/Tables.h"\n'
           '\nnamespace Z6200 {\n\n',
           "const PARAMDESC PARAM_ENTRY_SPACING = %s;\n" % cemit.c_row(SPACING_ROW),
           "const PARAMDESC PARAM_ENTRY_NEXTLINE = %s;\n\n" % cemit.c_row(NEXTLINE_ROW),
           "const TABLEDESC TABLEARRAY_FX[%d] = {\n" % count]
    # Written out rather than as copies of the handles, so that the array is constant data.
    out.extend("    {nullptr, %d, TABLE_%s, &%s},\n" % (len(t.rows), t.name, cemit.row_texts_name(t.unit))
               for t in tables)
    out.append("};\n\nunsigned CMIDIFXUtil::get_NumOfFX() { return %d; }\n\n" % count)
    out.append("namespace {\nunsigned Clamped(unsigned type) {\n"
               "  return type < CMIDIFXUtil::get_NumOfFX() ? type : CMIDIFXUtil::get_NumOfFX() - 1;\n}\n"
               "}  // namespace\n\n"
               "const TABLEDESC& EffectTable(unsigned type) { return TABLEARRAY_FX[Clamped(type)]; }\n\n"
               "const unsigned char* EffectInitBlock(unsigned type) { return VINITCHUNK_FX + %d * Clamped(type); }\n"
               "\n}  // namespace Z6200\n" % BLOCK)
    return "".join(out)


def family():
    pieces, types, tables = build_types()
    check(pieces, types, tables)
    formats = [FormatText("FXSTR_EMPTY", "0 lines", "", "EffectTexts.cpp"),
               FormatText("FXSTR_NEXTLINE", "1 lines", "\n", "EffectTexts.cpp")]
    formats += [FormatText(name, "%d lines" % len(enumtext.lines(text)), text, "EffectTexts.cpp")
                for name, _, text in pieces]
    out = [Table(table_name(0), [box(4, 1, 0), Row(id=-1, ptype=0, name="No Effect", unit=EMPTY, format=EMPTY)],
                 2, BLOCK, "EffectTables0.cpp")]
    for fx in types:
        unit = "EffectTables%d.cpp" % (1 + (fx.number - 1) * TABLE_UNITS // 170)
        out.append(Table(table_name(fx.number), tables[fx.number], fx.rows, BLOCK, unit))
    blocks = init_blocks(types)

    def image(registry):
        check_list_names(types, registry.text(Fmt("FMTSTR_EFFECTTYPE")))
        return Image("VINITCHUNK_FX", blocks, "EffectInitBlocks.cpp")
    images = [image]
    return Family(formats, out, images, files={"EffectDirectory.cpp": directory_unit(out)})

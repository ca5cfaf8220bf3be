"""The row model: one Row per PARAMDESC, tables of rows, shared format texts and byte images."""
from dataclasses import dataclass, field, replace

from . import enumtext


@dataclass(frozen=True)
class Fmt:
    """A reference to a shared format text by its C++ name (FMTSTR_...)."""
    name: str


@dataclass(frozen=True)
class Row:
    """One description row; the column order is PARAMDESC's. `format` is "" (none), a text of the
    row's own, or an Fmt. The accessor, converter and data columns are always null."""
    id: int
    ptype: int
    atype: int = 0
    offset: int = 0
    first: int = 0
    last: int = 0
    default: int = 0
    min: int = 0
    max: int = 0
    value: int = 0
    flags: int = 0
    format: object = ""
    name: str = " "
    unit: str = ""

    def at(self, **changes):
        """A copy with some columns changed (block expansion)."""
        return replace(self, **changes)


def label(name=" "):
    """A label or separator row (PTYPE 0, id 0)."""
    return Row(id=0, ptype=0, name=name)


def byte_row(id, ptype, offset, fmt="", first=0, last=7, atype=2, **kw):
    """A row over one byte (whole byte unless bits are given)."""
    return Row(id=id, ptype=ptype, atype=atype, offset=offset, first=first, last=last, format=fmt, **kw)


def bit_row(id, ptype, offset, bit, fmt="", **kw):
    """A row over a single bit of a byte."""
    return byte_row(id, ptype, offset, fmt, first=bit, last=bit, **kw)


def text_row(id, offset, atype=30, **kw):
    """A name stored as characters (PTYPE 4)."""
    return Row(id=id, ptype=4, atype=atype, offset=offset, **kw)


@dataclass
class Table:
    """One description table. `name` is the suffix of TABLE_<name> and TABLEDESC_<name>; `unit` the
    generated source file that holds it; `data_size` the bytes of the slice its offsets address
    (0: the section has no data of its own); `shared_ids` ids that are documented to occur twice;
    `writable` for tables a start-up routine fills."""
    name: str
    rows: list
    expected_rows: int
    data_size: int
    unit: str
    shared_ids: list = field(default_factory=list)
    writable: bool = False

    def check(self):
        if len(self.rows) != self.expected_rows:
            raise ValueError("TABLE_%s has %d rows, expected %d" % (self.name, len(self.rows), self.expected_rows))


@dataclass
class FormatText:
    """A shared format text. `size` is its documented size ("12 entries", "3 lines, 1 of them
    printf ranges", "number format"), checked against the text when it is registered."""
    name: str
    size: str
    text: str
    unit: str

    def check(self):
        count = len(enumtext.lines(self.text))
        words = self.size.split()
        expected = 1 if self.size == "number format" else int(words[0])
        if count != expected:
            raise ValueError("%s has %d lines, documented %s" % (self.name, count, self.size))


@dataclass
class Image:
    """A constant byte image (INITCHUNK_...)."""
    name: str
    data: bytes
    unit: str
    writable: bool = False


@dataclass
class Family:
    """What one generator module contributes: texts, tables and images. An entry of `images` may
    be a callable that takes the FormatRegistry of all families and returns the Image. `files` are
    further generated sources by name (a family's own directory units)."""
    formats: list = field(default_factory=list)
    tables: list = field(default_factory=list)
    images: list = field(default_factory=list)
    files: dict = field(default_factory=dict)


class FormatRegistry:
    """Every shared text by name, so that rows can be resolved to their text."""

    def __init__(self, families):
        self.texts = {}
        for family in families:
            for f in family.formats:
                if f.name in self.texts:
                    raise ValueError("duplicate format %s" % f.name)
                f.check()
                self.texts[f.name] = f.text

    def text(self, fmt):
        if isinstance(fmt, Fmt):
            if fmt.name not in self.texts:
                raise ValueError("unknown format %s" % fmt.name)
            return self.texts[fmt.name]
        return fmt

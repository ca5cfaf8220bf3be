"""Storage kinds (ATYPE): container sizes, field widths, and encoding a raw value into an image
exactly as the model's accessors write it."""

# Integer kinds: container bytes, big-endian?, signed?
INTEGER_KINDS = {
    2: (1, True, False), 5: (1, True, True), 13: (1, True, False), 14: (1, True, False),
    15: (2, True, True), 16: (2, True, False), 17: (2, True, False), 18: (2, True, True),
    19: (2, True, False), 20: (2, True, True), 21: (3, True, False), 22: (4, True, False),
    24: (4, True, True), 26: (2, False, False), 27: (2, False, True), 28: (3, False, False),
    29: (3, False, True),
}
# Kinds whose stored code is not the raw value itself; images name their bytes directly.
SPECIAL_KINDS = {3: 1, 4: 1, 6: 1, 7: 1, 8: 1, 9: 1, 10: 1, 11: 1, 12: 1, 23: 4, 25: 2}
# Text kinds: bytes of the field.
TEXT_KINDS = {1: 16, 30: 24, 31: 32, 32: 256, 33: 96}


def container_size(atype):
    if atype in INTEGER_KINDS:
        return INTEGER_KINDS[atype][0]
    if atype in SPECIAL_KINDS:
        return SPECIAL_KINDS[atype]
    return TEXT_KINDS.get(atype, 0)


def encode(image, offset, atype, first, last, raw):
    """Writes raw into the bit field first..last of the container at offset, as PutRaw does:
    bits outside the field stay, the value is truncated to the field's width."""
    if atype == 23:  # the field holds raw x 16
        raw *= 16
    elif atype not in INTEGER_KINDS:
        raise ValueError("no plain encoding for ATYPE %d" % atype)
    size = container_size(atype)
    big = INTEGER_KINDS.get(atype, (4, True, False))[1]
    chunk = image[offset:offset + size]
    if len(chunk) != size:
        raise ValueError("field at %d leaves the image" % offset)
    container = int.from_bytes(chunk, "big" if big else "little")
    mask = ((1 << (last - first + 1)) - 1) << first
    container = (container & ~mask) | ((raw << first) & mask)
    image[offset:offset + size] = container.to_bytes(size, "big" if big else "little")


def put_text(image, offset, text, width, pad=" "):
    """A name padded to its field's width."""
    if len(text) > width:
        raise ValueError("text %r longer than %d" % (text, width))
    image[offset:offset + width] = (text + pad * (width - len(text))).encode("latin-1")

"""Generator library for the parameter description tables: the row model, block expansion, the
format-text registry, field encoding for init images and the C++ emitter."""

#pragma once

// One row of a parameter description table and the table handle.
//
// Every parameter of the synthesizer, and every label and layout line of an
// edit page that lists parameters, is one PARAMDESC. The tables are constant
// data; the table registry completes a copy of each row (accessor, converter,
// range, value) for the connected model variant before a section serves it.

#include <cstdint>

namespace Z6200 {

class IAccessor;
class IStringConverter;

// Kind of a row. The core decides by the number alone, so tables write plain
// numbers: 0 label, 1-3 effect-page layout rows, 4 text, 5/9/10 continuous,
// 6/7/8 enumerated, above 10 reserved.
using PTYPE = std::int32_t;

// Storage kind of a row: 0 none, 1-32 select the accessor class.
using ATYPE = std::int32_t;

// Model variant of the connected synthesizer; keys the registry and the pools.
using PMID = std::uint8_t;

inline constexpr PTYPE kPTypeLabel = 0;
inline constexpr PTYPE kPTypeText = 4;
inline constexpr PTYPE kPTypeLastKnown = 10;

constexpr bool IsContinuousPType(PTYPE t) { return t == 5 || t == 9 || t == 10; }
constexpr bool IsEnumPType(PTYPE t) { return t == 6 || t == 7 || t == 8; }

// Flag word bits. Bits 4-9 are section-specific marks read by the section
// classes; layout rows (ptype 1-3) use the whole word for layout numbers.
inline constexpr std::uint32_t kParamFlagDisabled = 0x1;
inline constexpr std::uint32_t kParamFlagReadOnly = 0x2;
inline constexpr std::uint32_t kParamFlagHidden = 0x4;
inline constexpr std::uint32_t kParamFlagsLocked = kParamFlagDisabled | kParamFlagReadOnly;
inline constexpr std::uint32_t kParamFlagsSectionMarks = 0x3F0;

// A row owns nothing: texts are constant data, accessor and converter belong to
// their pools. Copies are plain value copies.
struct PARAMDESC {
  const char* name;  // display name, never null
  const char* unit;  // "dB", "Hz", ...; "" when none, never null
  std::int32_t id;   // table-relative id; -1 for labels and layout rows
  PTYPE ptype;
  ATYPE atype;
  std::int32_t offset;  // byte offset of the field in the section's block
  std::uint16_t firstBit;
  std::uint16_t lastBit;
  std::int32_t defaultValue;
  std::int32_t minValue;  // replaced by the converter's range on completion
  std::int32_t maxValue;
  std::int32_t value;  // set to defaultValue by the registry
  std::uint32_t flags;
  const char* format;           // format or enumeration text; "" when none, never null
  IAccessor* accessor;          // null in constant tables
  IStringConverter* converter;  // null in constant tables
  void* data;                   // the section's data block, in handed-out copies only
};

// A text of a compact row: a byte offset into its unit's text pool, or, with kSharedTextRef set, an
// index into the list of shared texts (FMTSTR_... and the like, which keep their own addresses).
using TEXTREF = std::uint32_t;
inline constexpr TEXTREF kSharedTextRef = 0x80000000u;

// Where the texts of a generated unit's compact rows are: its pool of zero-ended texts and the shared list.
struct ROWTEXTS {
  const char* pool;
  const char* const* shared;
};

// A generated table's constant row: PARAMDESC's columns without its pointers, so that the tables need no
// relocation when the library is loaded. Expanded into a PARAMDESC (TableRow) when a table is completed.
struct PARAMROW {
  TEXTREF name;
  TEXTREF unit;
  std::int32_t id;
  PTYPE ptype;
  ATYPE atype;
  std::int32_t offset;
  std::uint16_t firstBit;
  std::uint16_t lastBit;
  std::int32_t defaultValue;
  std::int32_t minValue;
  std::int32_t maxValue;
  std::int32_t value;
  std::uint32_t flags;
  TEXTREF format;
};

// A description table, identified by its address (the registry keys on it). It holds either full rows
// (tables made at run time) or, with rows null, the compact rows of a generated table and their texts.
struct TABLEDESC {
  const PARAMDESC* rows;
  std::uint32_t count;
  const PARAMROW* packed = nullptr;
  const ROWTEXTS* texts = nullptr;
};

inline const char* RowText(const ROWTEXTS& texts, TEXTREF ref) {
  return (ref & kSharedTextRef) != 0 ? texts.shared[ref & ~kSharedTextRef] : texts.pool + ref;
}

// Row `index` of a table as a full row, as the table lists it (no accessor, converter or data). Every
// reader of a TABLEDESC's rows goes through here. Any thread.
inline PARAMDESC TableRow(const TABLEDESC& table, unsigned index) {
  if (table.rows != nullptr) return table.rows[index];
  const PARAMROW& r = table.packed[index];
  const ROWTEXTS& t = *table.texts;
  return {RowText(t, r.name),
          RowText(t, r.unit),
          r.id,
          r.ptype,
          r.atype,
          r.offset,
          r.firstBit,
          r.lastBit,
          r.defaultValue,
          r.minValue,
          r.maxValue,
          r.value,
          r.flags,
          RowText(t, r.format),
          nullptr,
          nullptr,
          nullptr};
}

}  // namespace Z6200

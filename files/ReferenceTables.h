#pragma once
// The conversion tables of sample and drum-track pattern references, and the converters that use them. The
// tables are data of the synthesizer's sample ROM: generated placeholders of the real sizes ship with the editor
// and keep the known rows; real tables can be put in their place. Main thread.

#include "files/RecordTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>

// One row, in native byte order; rows are sorted by bank and number and list only references that change.
struct SReferenceRow {
  std::uint16_t bank;
  std::uint16_t number;
  std::uint8_t newBank;
  std::uint8_t spare;
  std::uint16_t newNumber;
};
static_assert(sizeof(SReferenceRow) == 8);

enum class EReferenceTable {
  DrumSamplesSet1To2,       // 1,461 rows
  DrumSamplesToSet1,        // 1,464 rows, from set 2 or 3
  MultiSamplesSet1To2,      // 1,025 rows
  MultiSamplesToSet1,       // 1,071 rows, from set 2 or 3
  DrumTrackPatternsV1ToV2,  // 514 rows
};

std::span<const SReferenceRow> ReferenceTable(EReferenceTable table);
// Uses rows (kept by the caller) from now on; an empty span goes back to the shipped table. False, and nothing
// changed, when the rows are not sorted by bank and number (the look-up depends on it).
bool SetReferenceTable(EReferenceTable table, std::span<const SReferenceRow> rows);

// Rewrites (bank, number) by the first row that matches them; false, the reference unchanged, without one.
bool PatchReference(EReferenceTable table, unsigned char& bank, short& number);

class DrumSampleConverter {
public:
  // Set 1 to 2 by its table; 2 or 3 to 1 by the table towards set 1; every other pair leaves the reference.
  static void patch(EPcmSet from, EPcmSet to, unsigned char& bank, short& number);
};

class MultiSampleConverter {
public:
  static void patch(EPcmSet from, EPcmSet to, unsigned char& bank, short& number);
};

class DrumTrackPatternConverter {
public:
  // The three bytes at field: number (16-bit), bank. Only version-1 references change; null does nothing.
  static void convertToZ6200Version2(EParameterVersion version, unsigned char* field);
  static void convertToZ6200Version2(EParameterVersion version, unsigned char& bank, short& number);
};

/*
 * Builds byte records in memory, each named one starting with a space-padded name, and hands them
 * out as the pointer structures that InitAllChunk and CProgramStorage take. NamedRecord lays out
 * the bytes and the other builders rest on it; NameOf and Padded give both sides of a name
 * comparison the same width. InitRecords and GMTables own the bytes, while Records and Tables
 * return pointers into them, so the owning object has to outlive whatever reads through those
 * pointers.
 */
#pragma once
// Small stand-ins for the initial records and General MIDI tables: each record carries its name and a fill byte, so a
// test sees which record landed where.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "remote/ProgramStorage.h"
#include "model/RemoteImage.h"

namespace Z6200::test {

// Spaces go over the name field first and the name on top, without its terminating zero, so a
// short name is padded and the fill byte starts right at kNameSize. Nothing is checked: size must
// be at least kNameSize and the name must fit in it.
inline std::vector<std::uint8_t> NamedRecord(std::size_t size, const char* name, std::uint8_t fill)
{
    std::vector<std::uint8_t> record(size, fill);
    std::memset(record.data(), ' ', kNameSize);
    std::memcpy(record.data(), name, std::strlen(name));
    return record;
}

inline std::string NameOf(const std::uint8_t* record)
{
    return std::string(reinterpret_cast<const char*>(record), kNameSize);
}

// A name longer than kNameSize would wrap the unsigned difference, and the string constructor
// would throw.
inline std::string Padded(const std::string& name)
{
    return name + std::string(kNameSize - name.size(), ' ');
}

inline CHUNK_PROG NamedProgram(const char* name, std::uint8_t fill, int category)
{
    CHUNK_PROG program;
    const auto record = NamedRecord(kProgSize, name, fill);
    std::memcpy(program.raw, record.data(), kProgSize);
    // Written after the copy, because the record's fill byte lies here too.
    program.raw[kProgCategory] = static_cast<std::uint8_t>(category);
    return program;
}

struct InitRecords {
    std::vector<std::uint8_t> global = std::vector<std::uint8_t>(kGlobalSize, 0x11);
    std::vector<std::uint8_t> drumKit = NamedRecord(kDrumKitSize, "Drumkit00", 0x22);
    std::vector<std::uint8_t> formantMotion = NamedRecord(kFormantMotionSize, "Formant Motion 00", 0x23);
    std::vector<std::uint8_t> program = NamedRecord(kProgSize, "InitProgramUA000", 0x33);
    std::vector<std::uint8_t> tesselOsc = std::vector<std::uint8_t>(kTesselOscSize, 0x44);
    std::vector<std::uint8_t> combi = NamedRecord(kCombiSize, "InitCombi  UA000", 0x55);
    std::vector<std::uint8_t> songTimbre = NamedRecord(kCombiSize, "", 0x66);

    SImageInitRecords Records() const
    {
        return {global.data(), drumKit.data(), formantMotion.data(), program.data(),
                tesselOsc.data(), combi.data(), songTimbre.data()};
    }
};

// Capital programs "Capital NNN" (category 1), three variations, nine drum programs (category 15), nine preset kits.
struct GMTables {
    std::vector<CHUNK_PROG> capital;
    std::vector<CHUNK_PROG> variations;
    std::int8_t variationIndices[9][kSoundsPerBank];
    std::vector<CHUNK_PROG> drums;
    std::uint8_t drumIndices[kSoundsPerBank];
    std::vector<std::uint8_t> presetKits;

    GMTables()
    {
        char name[32];
        for (int p = 0; p < kSoundsPerBank; ++p) {
            // Gives 24 characters, the whole name field, so shifting the name by one has to drop a
            // character.
            std::snprintf(name, sizeof name, "Capital %03d with long nm", p);
            capital.push_back(NamedProgram(name, 0x70, 1));
            drumIndices[p] = static_cast<std::uint8_t>(p % 9);
        }
        for (int v = 0; v < 3; ++v) {
            std::snprintf(name, sizeof name, "Variation %d", v);
            variations.push_back(NamedProgram(name, 0x71, 2));
        }
        for (int d = 0; d < 9; ++d) {
            std::snprintf(name, sizeof name, "GM Drums %d", d);
            drums.push_back(NamedProgram(name, 0x72, kCategoryDrums));
        }
        // A byte of 0xFF reads as -1 in an int8_t, so a bytewise memset marks each entry as having
        // no variation.
        std::memset(variationIndices, -1, sizeof variationIndices);
        variationIndices[0][0] = 0;   // g(1) program 0
        variationIndices[4][10] = 2;  // g(5) program 10
        variationIndices[8][20] = 99; // an index past the variation records counts as none
        static const char* const kKits[] = {"STANDARD", "ROOM", "POWER", "ELECTRONIC", "ANALOG",
                                            "JAZZ", "BRUSH", "ORCHESTRA", "SFX"};
        // The kits follow each other without gaps, so kit n starts at n * kDrumKitSize; BRUSH is n
        // = 6.
        for (const char* kit : kKits) {
            const auto record = NamedRecord(kDrumKitSize, kit, 0x73);
            presetKits.insert(presetKits.end(), record.begin(), record.end());
        }
    }

    SGMTables Tables() const
    {
        return {capital.data(), variations.data(), static_cast<int>(variations.size()), variationIndices,
                drums.data(), drumIndices, presetKits.data()};
    }
};

}  // namespace Z6200::test

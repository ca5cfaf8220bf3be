#include "files/SoundStorages.h"

#include "files/BigEndian.h"
#include "files/PersistErrors.h"
#include "files/PlexaConverter.h"
#include "files/ProgramOrderConverter.h"
#include "files/ReferenceTables.h"

namespace
{
// Offsets inside the program and combination records.
constexpr std::size_t kDrumTrackPattern = 692;
constexpr std::size_t kPlexaCommon = 1728;
constexpr std::size_t kPlexaModules = 2440;
constexpr std::size_t kProgReferenceNumber = 3250;
constexpr std::size_t kProgReferenceBank = 3251;
constexpr std::size_t kOscMode = 3256;
constexpr unsigned char kOscModeDrums = 2;
constexpr std::size_t kMultisamples = 3425;
constexpr std::size_t kOscStride = 392;
constexpr std::size_t kMultisampleStride = 8;
constexpr std::size_t kTimbres = 5700;
constexpr std::size_t kTimbreSize = 112;
constexpr int kTimbreCount = 16;
constexpr int kCombiModules = 4;

void checkSize(bool valid)
{
    if (!valid)
        throw ImportPcgError("illegal parameter size");
}

void checkVersion(EParameterVersion version)
{
    if (version != kParamVersion1 && version != kParamVersion2)
        throw ImportPcgError("unknown parameter version");
}

void patchProgramReference(unsigned char* record, std::size_t bankOffset, std::size_t numberOffset)
{
    ProgramOrderConverter::patchV1PreloadToV2Preload(record[bankOffset], record[numberOffset]);
}

// The part of an upgrade that programs, Tessel programs and combinations share: the Plexa 2.1 data and the
// drum-track pattern of version-1 records.
void upgradeCommon(std::vector<unsigned char>& data, EParameterVersion version, int modules)
{
    if (version == kParamVersion1)
        PlexaConverter::convertPlexa20To21(&data[kPlexaCommon], &data[kPlexaModules], modules);
    DrumTrackPatternConverter::convertToZ6200Version2(version, &data[kDrumTrackPattern]);
}
} // namespace

// ---- PCM program

Z6200PcmProgramStorage::Z6200PcmProgramStorage(const unsigned char* bytes, std::size_t length,
                                               EParameterVersion version, EPcmSet set)
{
    assign(bytes, length, version, set);
}

void Z6200PcmProgramStorage::assign(const unsigned char* bytes, std::size_t length, EParameterVersion version,
                                    EPcmSet set)
{
    m_data.assign(bytes, bytes + length);
    m_version = version;
    m_pcmSet = set;
}

void Z6200PcmProgramStorage::changePcmSet(EPcmSet target)
{
    if (target == m_pcmSet || !isSizeValid())
        return;
    bool drums = (m_data[kOscMode] & 0x07) == kOscModeDrums;
    for (int osc = 0; osc < 2; ++osc)
    {
        for (int j = 0; j < 4; ++j)
        {
            if (drums && osc == 0 && j == 0)
                continue;  // a drum program holds its drum kit there
            unsigned char* field = &m_data[kMultisamples + osc * kOscStride + j * kMultisampleStride];
            unsigned char bank = field[0];
            short number = static_cast<short>(Z6200::ReadBE16(field + 1));
            MultiSampleConverter::patch(m_pcmSet, target, bank, number);
            field[0] = bank;
            Z6200::WriteBE16(field + 1, static_cast<std::uint16_t>(number));
        }
    }
    PlexaConverter::patchMultiSampleInGE(&m_data[kPlexaCommon], &m_data[kPlexaModules], 1, m_pcmSet, target);
    m_pcmSet = target;
}

void Z6200PcmProgramStorage::convertToZ6200Version2(EPcmSet target)
{
    checkSize(isSizeValid());
    checkVersion(m_version);
    upgradeCommon(m_data, m_version, 1);
    changePcmSet(target);
    m_version = kParamVersion2;
}

void Z6200PcmProgramStorage::patchProgramOrderV1ToV2()
{
    if (isSizeValid())
        patchProgramReference(m_data.data(), kProgReferenceBank, kProgReferenceNumber);
}

// ---- Tessel program

Z6200TesselProgramStorage::Z6200TesselProgramStorage(const unsigned char* bytes, std::size_t length,
                                                     EParameterVersion version, EPcmSet set)
    : m_data(bytes, bytes + length), m_version(version), m_pcmSet(set)
{
}

void Z6200TesselProgramStorage::changePcmSet(EPcmSet target)
{
    if (target == m_pcmSet || !isSizeValid())
        return;
    PlexaConverter::patchMultiSampleInGE(&m_data[kPlexaCommon], &m_data[kPlexaModules], 1, m_pcmSet, target);
    m_pcmSet = target;
}

void Z6200TesselProgramStorage::convertToZ6200Version2(EPcmSet target)
{
    checkSize(isSizeValid());
    checkVersion(m_version);
    upgradeCommon(m_data, m_version, 1);
    changePcmSet(target);
    m_version = kParamVersion2;
}

void Z6200TesselProgramStorage::patchProgramOrderV1ToV2()
{
    if (isSizeValid())
        patchProgramReference(m_data.data(), kProgReferenceBank, kProgReferenceNumber);
}

// ---- Combination

Z6200CombinationStorage::Z6200CombinationStorage(const unsigned char* bytes, std::size_t length,
                                                 EParameterVersion version, EPcmSet set)
{
    assign(bytes, length, version, set);
}

void Z6200CombinationStorage::assign(const unsigned char* bytes, std::size_t length, EParameterVersion version,
                                     EPcmSet set)
{
    m_data.assign(bytes, bytes + length);
    m_version = version;
    m_pcmSet = set;
}

void Z6200CombinationStorage::changePcmSet(EPcmSet target)
{
    if (target == m_pcmSet || !isSizeValid())
        return;
    PlexaConverter::patchMultiSampleInGE(&m_data[kPlexaCommon], &m_data[kPlexaModules], kCombiModules, m_pcmSet,
                                         target);
    m_pcmSet = target;
}

void Z6200CombinationStorage::convertToZ6200Version2(EPcmSet target)
{
    checkSize(isSizeValid());
    checkVersion(m_version);
    upgradeCommon(m_data, m_version, kCombiModules);
    changePcmSet(target);
    m_version = kParamVersion2;
}

void Z6200CombinationStorage::patchProgramOrderV1ToV2()
{
    if (!isSizeValid())
        return;
    for (int t = 0; t < kTimbreCount; ++t)
        patchProgramReference(m_data.data(), kTimbres + t * kTimbreSize + 1, kTimbres + t * kTimbreSize);
}

#pragma once
// Status words of remote operations: 0 success, negative failure, 1 a modal wait that ended without an end report.

#include <cstdint>

namespace Z6200 {

inline constexpr std::int32_t kStatusOK = 0;
inline constexpr std::int32_t kStatusWaiting = 1;  // a wait still running, or a modal wait closed from outside
inline constexpr std::int32_t kStatusFailed =
    static_cast<std::int32_t>(0x80000001u);  // not connected, port, error reply
inline constexpr std::int32_t kStatusCanceled = static_cast<std::int32_t>(0x80000002u);
inline constexpr std::int32_t kStatusBusy = static_cast<std::int32_t>(0x80000003u);
inline constexpr std::int32_t kStatusTimeout = static_cast<std::int32_t>(0x80000004u);
inline constexpr std::int32_t kStatusQueueFull = static_cast<std::int32_t>(0x80000005u);
// The synthesizer's answer for an item it has not (a song past its count).
inline constexpr std::int32_t kStatusNoControl = static_cast<std::int32_t>(0xC0000001u);
inline constexpr std::uint32_t kStatusSynthBit = 0x40000000u;  // set in the synthesizer's own result codes

}  // namespace Z6200

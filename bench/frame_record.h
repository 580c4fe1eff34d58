#pragma once

#include <array>
#include <cstdint>

// One frame as the frame probe records it: when it was handed to the display (CLOCK_MONOTONIC,
// the clock of std::chrono::steady_clock), the program's resident memory then, and the colours
// of a grid of pixels spread over the window.
struct FrameRecord
{
    static constexpr int kColumns = 128;
    static constexpr int kRows = 72;

    std::int64_t monotonicNs = 0;
    std::int64_t residentKb = 0;
    std::array<std::uint8_t, std::size_t(kColumns) * kRows * 3> samples{};
};

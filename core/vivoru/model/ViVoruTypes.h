#pragma once

#include <cstdint>

// One id space per document for every record; ids start at 1 and are never
// reused. -1 names no record; 0 is never a record.
using RecordId = std::int32_t;
constexpr RecordId kNoRecord = -1;

// COLORREF layout: 0x00BBGGRR (0xFF0000 is blue, 255 is red).
using ColorRef = std::uint32_t;

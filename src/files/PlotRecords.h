// PlotRecords.h - the stored form of the four plot records: each one
// packed block, its fields in declaration order, little-endian. Links
// (addresses in the stored form) are written as zero, except that a
// present uncertainty array is marked by a non-zero link, the one thing a
// reader asks of a stored link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "plots/model/PlotRecs.h"

namespace kyv {

// Full stored sizes and the shorter leading parts that compatible saves
// and older documents hold.
inline constexpr std::size_t kPlotInfoRecBytes = 524;
inline constexpr std::size_t kOldPlotLineBytes = 509;    // below 3.0
inline constexpr std::size_t kShortPlotLineBytes = 180;  // below 5.5
inline constexpr std::size_t kPlotTextRecBytes = 408;
inline constexpr std::size_t kCompatibleTextRecBytes = 152;
inline constexpr std::size_t kOldTextRecBytes = 122;
inline constexpr std::size_t kPlotObjectRecBytes = 165;
inline constexpr std::size_t kCompatibleObjectRecBytes = 115;
inline constexpr std::size_t kOldObjectRecBytes = 67;
inline constexpr std::size_t kPlotWInfoRecBytes = 1160;
inline constexpr std::size_t kCompatibleWInfoRecBytes = 423;
inline constexpr std::size_t kOldWInfoRecBytes = 79;

// Bytes of a polyline's point array, and of the points a picture object
// stores in it.
inline constexpr std::size_t kPolyLineBytes = 4000;

// Which uncertainty links of a stored line were non-zero.
struct StoredLineLinks {
  AxisPair<bool> Uncertainty{};
  AxisPair<bool> MUncertainty{};
};

std::vector<std::uint8_t> EncodePlotInfoRec(const PlotInfoRec& line);
// `image` holds kPlotInfoRecBytes. False when a counted text's length
// exceeds its capacity.
[[nodiscard]] bool DecodePlotInfoRec(std::span<const std::uint8_t> image,
                                     PlotInfoRec& line, StoredLineLinks& links);

std::vector<std::uint8_t> EncodePlotTextRec(const PlotTextRec& text);
[[nodiscard]] bool DecodePlotTextRec(std::span<const std::uint8_t> image,
                                     PlotTextRec& text);

std::vector<std::uint8_t> EncodePlotObjectRec(const PlotObjectRec& object);
[[nodiscard]] bool DecodePlotObjectRec(std::span<const std::uint8_t> image,
                                       PlotObjectRec& object);

std::vector<std::uint8_t> EncodePlotWInfoRec(const PlotWInfoRec& settings);
[[nodiscard]] bool DecodePlotWInfoRec(std::span<const std::uint8_t> image,
                                      PlotWInfoRec& settings);

// The 500 points of a polyline as stored (kPolyLineBytes); absent points
// are zero.
std::vector<std::uint8_t> EncodePolyLinePoints(
    const std::vector<PlotPoint>& points);
std::vector<PlotPoint> DecodePolyLinePoints(
    std::span<const std::uint8_t> bytes);

}  // namespace kyv

// ReportDocument.h - the Report's rich text as a model: paragraphs of
// formatted runs, pictures, groups kept verbatim, and as items of their own
// the live variable references and the plot links with their markers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/style/Colours.h"

namespace kyv {

inline constexpr std::int32_t kDefaultHalfPoints = 20;  // 10 pt
inline constexpr std::int32_t kSymbolCharset = 2;

// Character attributes of a run; sizes and offsets in half-points.
struct ReportCharFormat {
  std::string Face = "Arial";
  std::int32_t Charset = 0;  // 2: the Symbol font's own characters
  std::int32_t HalfPoints = kDefaultHalfPoints;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strike = false;
  bool Hidden = false;
  bool Protected = false;
  std::optional<RGBColour> Colour;      // none: automatic
  std::optional<RGBColour> Background;  // none: no highlight
  std::int32_t Offset = 0;              // raised (+) or lowered (-)
  bool operator==(const ReportCharFormat&) const = default;
};

// Text in Windows-1252 ("\t" a tab, "\v" a line break inside a paragraph).
struct ReportRun {
  std::string Text;
  ReportCharFormat Format;
  bool operator==(const ReportRun&) const = default;
};

enum class ReportPictureKind { Png, Jpeg, Emf, Wmf, Other };

// An embedded picture; PNG and JPEG are drawn, the others keep their bytes
// and show as the placeholder.
struct ReportPicture {
  ReportPictureKind Kind = ReportPictureKind::Png;
  std::int32_t Width = 0;       // stored extent (pixels, or metafile units)
  std::int32_t Height = 0;
  std::int32_t GoalWidth = 0;   // shown size [twips], 0: from Width
  std::int32_t GoalHeight = 0;
  std::int32_t ScaleX = 100;    // [percent]
  std::int32_t ScaleY = 100;
  std::int32_t MapMode = 8;     // metafile mapping mode (old metafiles)
  std::string Blip;             // control word of an Other kind, e.g. "dibitmap0"
  std::vector<std::uint8_t> Bytes;
  bool operator==(const ReportPicture&) const = default;
};

// A group nothing here understands (an embedded object, a field), kept as
// its source from "{" through "}".
struct ReportObject {
  std::string Rtf;
  bool operator==(const ReportObject&) const = default;
};

// "##0" type "_" number "_" (hidden), the visible runs, "##99" (hidden),
// the whole protected.
struct ReportVarRef {
  std::int32_t Type = 1;   // 1..6, see BuildVarRefText
  std::int32_t VarNo = 0;  // main-block variable number
  ReportCharFormat Format;  // of the markers, without Hidden
  std::vector<ReportRun> Visible;
  bool operator==(const ReportVarRef&) const = default;
};

// "##97_" caption "_##98" (hidden) and the plot's picture after it.
struct ReportPlotLink {
  std::string Caption;  // the plot tab's caption
  ReportCharFormat Format;
  std::optional<ReportPicture> Picture;
  bool operator==(const ReportPlotLink&) const = default;
};

using ReportItem = std::variant<ReportRun, ReportPicture, ReportObject,
                                ReportVarRef, ReportPlotLink>;

enum class ReportAlign { Left, Center, Right, Justify };

// Indents and tab stops in twips.
struct ReportParagraph {
  ReportAlign Align = ReportAlign::Left;
  std::int32_t LeftIndent = 0;
  std::int32_t FirstIndent = 0;
  std::int32_t RightIndent = 0;
  std::vector<std::int32_t> Tabs;
  bool Bullet = false;
  std::vector<ReportItem> Items;
  bool operator==(const ReportParagraph&) const = default;
};

// Every paragraph but the last ends with a paragraph mark.
struct ReportDocument {
  std::vector<ReportParagraph> Paragraphs{1};
  bool operator==(const ReportDocument&) const = default;
};

// The text a run shows of a reference's markers.
std::string VarRefHeader(std::int32_t type, std::int32_t var_no);
inline constexpr char kVarRefEnd[] = "##99";
inline constexpr char kPlotLinkStart[] = "##97_";
inline constexpr char kPlotLinkEnd[] = "##98";

// The document's characters as an editor shows them with hidden text off:
// visible run text, one character per picture and object, one per
// paragraph mark.
std::int32_t VisibleLength(const ReportItem& item);

// True when the document holds no character.
bool IsEmptyReport(const ReportDocument& doc);

}  // namespace kyv

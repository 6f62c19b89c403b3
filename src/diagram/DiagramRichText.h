// DiagramRichText.h - the rich-text objects of the Diagram window without
// their control: the source as stored (markers "#" kind name), the display
// built from it with each marker replaced by its variable's name, value
// and units, sub- and superscripts and Symbol letters as character
// formats, and when the display has to be built again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reports/ReportDocument.h"
#include "reports/ReportReferences.h"

namespace kyv {

// The warning of a read whose rich text does not read.
inline constexpr int kMsgUnreadableRichText = 2000;
// Longest variable name a marker reads.
inline constexpr std::int32_t kMaxMarkerName = 29;
// Inset of the text inside its object [px].
inline constexpr std::int32_t kRichTextInset = 5;

// The source with every marker of a known variable replaced; the RTF to
// read as the display and the scripts to format in it.
struct MarkerReplacement {
  std::string Rtf;
  std::vector<SubSupRun> Scripts;
  bool HasMarker = false;  // a marker with a kind digit was met
  bool Replaced = false;   // at least one named a main-block variable
};

// Steps 2 to 5 of the processing: font switches "\f1 " and "\f2 " kept
// out of the way of markers, "#" kind name replaced (kinds 1 to 6), a
// kind digit missing drops "#" and the character after it, an unknown
// name stays from its digit on, a final "#" ends the text.
MarkerReplacement ReplaceMarkers(std::string_view source);

// The replacement of one marker of `kind` for main-block variable
// `var_no`, with kRunMarker and kSymbolMarker in it and its scripts.
std::string MarkerText(std::int32_t kind, std::int32_t var_no,
                       std::vector<SubSupRun>& scripts);

// Steps 6 and 7: each script's text found from the start, its marker
// deleted and the rest lowered or raised; then each remaining marker
// deleted and the character after it put in the Symbol font.
void ApplyDisplayMarks(ReportDocument& doc,
                       const std::vector<SubSupRun>& scripts);

// The plain text of `doc` as the marks see it: runs' characters, one
// '\0' per other item, '\r' between paragraphs.
std::string DisplayText(const ReportDocument& doc);

// One rich-text object's source read and its display; the bytes stay
// the object's own (DiagramObjectRec::RichText).
class DiagramRichText {
 public:
  // Reads the stored source; false when it does not read (then the bytes
  // are kept as they are, drawn as the placeholder and read-only).
  bool Load(const std::vector<std::uint8_t>& bytes);
  bool Readable() const { return readable_; }
  // Load once, for an object made without a read.
  void EnsureLoaded(const std::vector<std::uint8_t>& bytes) {
    if (!loaded_) (void)Load(bytes);
  }

  // The source as a model (what development mode edits).
  const ReportDocument& Source() const { return source_; }
  // An edit of the source: `bytes` are written anew. Nothing for a
  // source that did not read.
  void Edit(const ReportDocument& doc, std::vector<std::uint8_t>& bytes);

  // Builds the display from `bytes` when the source was edited since the
  // last build or `calcs_done` differs from the flag of that build; true
  // when it built.
  bool ProcessLines(const std::vector<std::uint8_t>& bytes, bool calcs_done);
  // What run mode shows: the display once built, else the source.
  const ReportDocument& Display() const { return built_ ? display_ : source_; }
  bool HasKYVVariable() const { return has_variable_; }
  std::int32_t Builds() const { return builds_; }
  // Forces the next ProcessLines to build.
  void Invalidate() { modified_ = true; }

 private:
  ReportDocument source_;
  ReportDocument display_;
  bool loaded_ = false;
  bool readable_ = true;
  bool built_ = false;
  bool modified_ = true;
  bool calcs_done_ = false;
  bool has_variable_ = false;
  std::int32_t builds_ = 0;
};

}  // namespace kyv

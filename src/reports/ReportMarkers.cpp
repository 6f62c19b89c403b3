// ReportMarkers.cpp - reference and plot-link markers found in read runs
// and stripped from exported text.
#include "reports/ReportMarkers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kyv {

// Turns hidden marker text into reference and plot-link items, and cuts markers out of plain
// strings. RecogniseMarkers flattens a paragraph into one cell per character, so a marker spread
// over several runs is still found; Scan then walks the cells, flushing the ordinary text before
// each recognised item. StripReportMarkers sees a bare string without formats, so its caller has
// to choose which text to pass.
static constexpr std::size_t kMaxVarNoDigits = 9;

namespace {

// One character of a paragraph's runs, or one item that is not a run.
struct Cell {
  char C = 0;
  const ReportCharFormat* Format = nullptr;  // null: Item is not a run
  std::size_t Item = 0;
};

class MarkerScan {
 public:
  explicit MarkerScan(const ReportParagraph& p);
  std::vector<ReportItem> Scan();

 private:
  bool HiddenText(std::size_t at, std::string_view text) const;
  bool HiddenDigit(std::size_t at) const;
  std::size_t FindHidden(std::size_t from, std::string_view text) const;
  std::optional<ReportItem> TakeVarRef(std::size_t& i) const;
  std::optional<ReportItem> TakePlotLink(std::size_t& i) const;
  void Flush(std::size_t from, std::size_t to);
  void Append(std::vector<ReportRun>& runs, std::size_t from,
              std::size_t to) const;

  // The cells point to formats inside this paragraph, so it must stay unchanged until the scan has
  // ended.
  const ReportParagraph& p_;
  std::vector<Cell> cells_;
  std::vector<ReportItem> out_;
};

}  // namespace

// An item that is not a run takes one cell with a null Format, which matches no marker text and so
// interrupts a marker. An empty run gets no cell and is missing from the result.
MarkerScan::MarkerScan(const ReportParagraph& p) : p_(p) {
  for (std::size_t k = 0; k < p.Items.size(); ++k) {
    const auto* run = std::get_if<ReportRun>(&p.Items[k]);
    if (!run) {
      cells_.push_back({0, nullptr, k});
      continue;
    }
    for (const char c : run->Text) cells_.push_back({c, &run->Format, k});
  }
}

bool MarkerScan::HiddenText(std::size_t at, std::string_view text) const {
  // Lets callers probe past the last cell; a text that would run over the end simply does not
  // match.
  if (at + text.size() > cells_.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const Cell& c = cells_[at + k];
    if (!c.Format || !c.Format->Hidden || c.C != text[k]) return false;
  }
  return true;
}

bool MarkerScan::HiddenDigit(std::size_t at) const {
  return at < cells_.size() && cells_[at].Format && cells_[at].Format->Hidden &&
         cells_[at].C >= '0' && cells_[at].C <= '9';
}

std::size_t MarkerScan::FindHidden(std::size_t from,
                                   std::string_view text) const {
  for (std::size_t k = from; k < cells_.size(); ++k)
    if (HiddenText(k, text)) return k;
  return std::string_view::npos;
}

// Runs of the characters [from, to), merged by format.
void MarkerScan::Append(std::vector<ReportRun>& runs, std::size_t from,
                        std::size_t to) const {
  for (std::size_t k = from; k < to; ++k) {
    // The range must hold characters only, because the Format of a cell is dereferenced without a
    // test.
    const Cell& c = cells_[k];
    if (!runs.empty() && runs.back().Format == *c.Format) {
      runs.back().Text += c.C;
      continue;
    }
    runs.push_back({std::string(1, c.C), *c.Format});
  }
}

std::optional<ReportItem> MarkerScan::TakeVarRef(std::size_t& i) const {
  // Hidden "##03_12_", then "x=5", then hidden "##99" gives type 3 and variable 12; the body runs
  // from i + 8 to i + 11 and the scan goes on at i + 15. On failure i keeps its value, so that
  // another kind of marker can be tried at the same place.
  if (!HiddenText(i, "##0") || !HiddenDigit(i + 3) || !HiddenText(i + 4, "_"))
    return std::nullopt;
  std::size_t k = i + 5;
  std::int32_t no = 0;
  // Nine digits at most, 999999999, fit the 32-bit number. A tenth digit stands where the "_" is
  // expected and makes the marker invalid.
  for (; HiddenDigit(k) && k - (i + 5) < kMaxVarNoDigits; ++k)
    no = no * 10 + (cells_[k].C - '0');
  if (k == i + 5 || !HiddenText(k, "_")) return std::nullopt;
  const std::size_t body = k + 1;
  const std::size_t end = FindHidden(body, "##99");
  if (end == std::string_view::npos) return std::nullopt;
  for (std::size_t j = body; j < end; ++j)
    if (!cells_[j].Format) return std::nullopt;  // a picture inside is no reference
  ReportVarRef ref;
  ref.Type = cells_[i + 3].C - '0';
  ref.VarNo = no;
  ref.Format = *cells_[i].Format;
  // The format was taken from the marker's first "#", which is hidden, while the reference itself
  // has to show.
  ref.Format.Hidden = false;
  Append(ref.Visible, body, end);
  i = end + 4;
  return ref;
}

std::optional<ReportItem> MarkerScan::TakePlotLink(std::size_t& i) const {
  if (!HiddenText(i, "##97_")) return std::nullopt;
  const std::size_t end = FindHidden(i + 5, "_##98");
  if (end == std::string_view::npos) return std::nullopt;
  ReportPlotLink link;
  for (std::size_t k = i + 5; k < end; ++k) {
    // The caption must be hidden throughout; a visible character or another item before the end
    // marker leaves the whole text as runs.
    if (!cells_[k].Format || !cells_[k].Format->Hidden) return std::nullopt;
    link.Caption += cells_[k].C;
  }
  link.Format = *cells_[i].Format;
  link.Format.Hidden = false;
  i = end + 5;
  // A picture belongs to the link when it is the very next cell. Any other item is left for the
  // scan to pass on.
  if (i < cells_.size() && !cells_[i].Format) {
    if (const auto* pict = std::get_if<ReportPicture>(&p_.Items[cells_[i].Item])) {
      link.Picture = *pict;
      ++i;
    }
  }
  return link;
}

// Plain characters [from, to) as runs, other items as they are.
void MarkerScan::Flush(std::size_t from, std::size_t to) {
  std::vector<ReportRun> runs;
  const auto emit_runs = [&] {
    for (ReportRun& r : runs) out_.emplace_back(std::move(r));
    runs.clear();
  };
  for (std::size_t k = from; k < to; ++k) {
    if (cells_[k].Format) {
      Append(runs, k, k + 1);
      continue;
    }
    // Collected text has to go out before the other item, or the paragraph's order would change.
    emit_runs();
    out_.push_back(p_.Items[cells_[k].Item]);
  }
  emit_runs();
}

std::vector<ReportItem> MarkerScan::Scan() {
  std::size_t plain_from = 0;
  std::size_t i = 0;
  while (i < cells_.size()) {
    const std::size_t at = i;
    std::optional<ReportItem> item;
    if (cells_[i].Format && cells_[i].Format->Hidden && cells_[i].C == '#') {
      item = TakeVarRef(i);
      if (!item) item = TakePlotLink(i);
    }
    if (!item) {
      // A "#" that starts no whole marker stays in the pending range and is flushed with the text
      // around it.
      ++i;
      continue;
    }
    Flush(plain_from, at);
    out_.push_back(std::move(*item));
    plain_from = i;
  }
  Flush(plain_from, cells_.size());
  // Moves the result out of the member, so a MarkerScan serves for one Scan.
  return std::move(out_);
}

}  // namespace kyv

// The length of a reference header "##0t_n_" at `at`, else 0.
static std::size_t HeaderLength(std::string_view text, std::size_t at) {
  const auto digit = [&text](std::size_t k) {
    return k < text.size() && text[k] >= '0' && text[k] <= '9';
  };
  // The digit test must precede the second substr: it proves that at + 4 is not beyond the end,
  // where substr would throw. For "##03_12_" the function returns 8.
  if (text.substr(at, 3) != "##0" || !digit(at + 3) ||
      text.substr(at + 4, 1) != "_")
    return 0;
  std::size_t k = at + 5;
  while (digit(k)) ++k;
  if (k == at + 5 || text.substr(k, 1) != "_") return 0;
  return k + 1 - at;
}

void kyv::StripReportMarkers(std::string& text) {
  std::size_t at = text.find("##");
  while (at != std::string::npos) {
    if (at + 2 < text.size() && text[at + 2] == '9') {
      // At the end of the text fewer than four characters may be left: a closing "##9" loses
      // three.
      text.erase(at, std::min<std::size_t>(4, text.size() - at));
    } else if (const std::size_t n = HeaderLength(text, at); n > 0) {
      text.erase(at, n);
    } else {
      at += 2;
    }
    // After an erasure the search resumes at the same position, so a "##" that has moved up to it
    // is found as well.
    at = text.find("##", at);
  }
}

void kyv::RecogniseMarkers(ReportParagraph& p) {
  bool any = false;
  for (const ReportItem& item : p.Items) {
    const auto* run = std::get_if<ReportRun>(&item);
    if (run && run->Format.Hidden && run->Text.find('#') != std::string::npos)
      any = true;
  }
  // Without a hidden "#" there can be no marker, and the paragraph keeps its runs exactly as they
  // were divided.
  if (!any) return;
  MarkerScan scan(p);
  p.Items = scan.Scan();
}

// ReportFiles.cpp - the Report's export and import.
#include "reports/ReportFiles.h"

#include <cerrno>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <variant>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "reports/ReportMarkers.h"
#include "reports/ReportRtf.h"

namespace kyv {

// Turns the report model into export bytes, and a file's bytes into text for the caret. Export
// first builds a plain copy through ExportableReport, in which references and plot links are
// replaced by what they show, then renders that copy as RTF or as UTF-8 lines and hands the bytes
// to an atomic write. Import parses RTF and keeps its visible text, or decodes other bytes and
// unifies their line ends. Run text is held in Windows-1252, so plain text is converted to UTF-8
// on its way out of the model.
static void Unprotect(ReportRun& run) {
  run.Format.Protected = false;
  run.Format.Hidden = false;
}

ReportDocument ExportableReport(const ReportDocument& doc) {
  ReportDocument out;
  out.Paragraphs.clear();
  for (const ReportParagraph& p : doc.Paragraphs) {
    ReportParagraph q = p;
    q.Items.clear();
    for (const ReportItem& item : p.Items) {
      std::visit(
          [&q](const auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, ReportRun>) {
              ReportRun run = it;
              // Markers are looked for in hidden runs, so a "##" in visible text stays. The test
              // has to come before Unprotect, which clears the Hidden flag; a run that held
              // nothing but markers is then empty and dropped.
              if (run.Format.Hidden) StripReportMarkers(run.Text);
              Unprotect(run);
              if (!run.Text.empty()) q.Items.emplace_back(std::move(run));
            } else if constexpr (std::is_same_v<T, ReportVarRef>) {
              for (ReportRun run : it.Visible) {
                Unprotect(run);
                q.Items.emplace_back(std::move(run));
              }
            } else if constexpr (std::is_same_v<T, ReportPlotLink>) {
              // A link without a picture leaves nothing in the export, not even its caption.
              if (it.Picture) q.Items.emplace_back(*it.Picture);
            } else {
              q.Items.emplace_back(it);
            }
          },
          item);
    }
    out.Paragraphs.push_back(std::move(q));
  }
  // The result has at least one paragraph, so a document without any exports as the single line
  // end "\n" in plain text.
  if (out.Paragraphs.empty()) out.Paragraphs.emplace_back();
  return out;
}

std::string ReportExportRtf(const ReportDocument& doc) {
  return WriteReportRtf(ExportableReport(doc));
}

// The text of `p`'s runs in Windows-1252; a line break inside a paragraph
// ends a line too.
static std::string ParagraphText(const ReportParagraph& p) {
  std::string text;
  for (const ReportItem& item : p.Items)
    if (const auto* run = std::get_if<ReportRun>(&item)) text += run->Text;
  for (char& c : text)
    if (c == '\v') c = '\n';
  return text;
}

std::string ReportExportText(const ReportDocument& doc) {
  const ReportDocument plain = ExportableReport(doc);
  std::string text;
  for (const ReportParagraph& p : plain.Paragraphs) {
    text += Cp1252ToUtf8(ParagraphText(p));
    text += '\n';
  }
  return text;
}

bool ExportReport(const ReportDocument& doc,
                  const std::filesystem::path& file) {
  const bool rtf = UpperAscii(file.extension().string()) == ".RTF";
  const std::string bytes = rtf ? ReportExportRtf(doc) : ReportExportText(doc);
  if (WriteFileAtomically(file, bytes)) return true;
  // Relies on the errno of the failed write; a library call put between the two could replace the
  // reason that is reported.
  SetWriteError(errno, file.string());
  return false;
}

// Text that is not valid UTF-8 is taken as Windows-1252.
static std::string TextAsUtf8(const std::string& bytes) {
  // The second test sorts out pure ASCII, which also passes the first unchanged but needs no
  // conversion. The lone byte E9 is no valid UTF-8, so it is read as Windows-1252 and becomes C3
  // A9.
  if (Utf8ToCp1252(bytes) == bytes && Cp1252ToUtf8(bytes) != bytes)
    return Cp1252ToUtf8(bytes);
  return bytes;
}

std::optional<std::string> ImportReportText(
    const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload does not throw when the query itself fails; such a file counts as not
  // found.
  if (!std::filesystem::exists(file, ec)) {
    SetError(kErrFileNotFound, file.string());
    return std::nullopt;
  }
  std::string bytes;
  int io = ReadWholeFile(file, bytes);
  // RTF is recognised by its first bytes, whatever the extension is.
  if (io == 0 && bytes.starts_with("{\\rtf")) {
    ReportDocument doc;
    if (ReadReportRtf(bytes, doc)) {
      std::string text;
      for (std::size_t i = 0; i < doc.Paragraphs.size(); ++i) {
        ReportParagraph visible;
        for (const ReportItem& item : doc.Paragraphs[i].Items) {
          if (const auto* run = std::get_if<ReportRun>(&item)) {
            if (!run->Format.Hidden) visible.Items.emplace_back(*run);
          } else if (const auto* ref = std::get_if<ReportVarRef>(&item)) {
            // A reference gives the text it last showed; pictures and plot links add nothing.
            for (const ReportRun& r : ref->Visible) visible.Items.emplace_back(r);
          }
        }
        // The line end goes between paragraphs, so the last one has none, unlike the text export.
        if (i > 0) text += '\n';
        text += Cp1252ToUtf8(ParagraphText(visible));
      }
      return text;
    }
    io = kIODiskRead;  // an RTF file that ends inside itself
  }
  if (io != 0) {
    SetError(kErrUnexpectedRead, std::to_string(io), file.string());
    return std::nullopt;
  }
  std::string text = TextAsUtf8(bytes);
  // Line ends of any system become paragraph ends.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // A "\r\n" pair gives one line end and a lone "\r" gives one too: "a\r\nb\rc" becomes
      // "a\nb\nc".
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace kyv

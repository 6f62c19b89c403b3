// DiagramClipboardCommands.cpp - the diagram's blocks, pictures and texts
// through the services' clipboard.
#include "diagram/ui/DiagramClipboardCommands.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSvgRenderer>

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandSnapshot.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "diagram/DiagramClip.h"
#include "diagram/DiagramRichText.h"
#include "diagram/ui/DiagramClipboardPicture.h"
#include "files/DiagramClipboard.h"
#include "platform/Services.h"
#include "reports/ReportRtf.h"

namespace kyv {

namespace {

// Runs the Diagram window's edit commands against the services' clipboard. DiagramEditCommand
// sends Copy, Cut and Delete to Copy, which acts on the kind of outcome CopytoClip reports. Paste
// first looks for the diagram's own blocks and turns to PasteOther only when there are none. The
// window's widgets and dialogs are reached through the callbacks of DiagramEditView, and an empty
// callback means that the ability is absent.
constexpr int kDiagramClipboardCommandsErrorBox = 0;
constexpr char kMimeSvg[] = "image/svg+xml";
constexpr char kMimePng[] = "image/png";
constexpr char kMimeRtf[] = "text/rtf";
// What a paste from another program takes, in the order offered.
constexpr const char* kPastedMimes[] = {kMimeSvg, kMimePng, "image/jpeg", "image/bmp",
                                        kMimeRtf, kMimePlainText};
// The pasted rich text's editor: its object from 5 to 20 pixels short of
// the client's right, the editor inset on both sides.
constexpr std::int32_t kRichTextSides = 5 + 20 + 2 * kRichTextInset;

std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The span only borrows the string, which must stay alive and unchanged while the block is read.
std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

void DiagramClipboardCommandsRefuse(int number) {
  SetError(number);
  ShowMessageDlg(GetMessageText(number), kDiagramClipboardCommandsErrorBox,
                 /*sound=*/true);
}

void PutOnClipboard(std::int32_t window_no, DiagramClientSize client,
                    const DiagramClipItems& clip) {
  // Pictures for other programs come first, then one block for each kind of item present. All go
  // over in a single call, and when the list is empty the clipboard keeps what it had.
  std::vector<ClipboardFormat> formats =
      DiagramPictureFormats(window_no, &clip, client, /*without_texts=*/false);
  if (!clip.Objects.empty())
    formats.push_back({kMimeDiagramObjects, AsText(WriteDiagramObjectBlock(clip.Objects))});
  if (!clip.Items.empty())
    formats.push_back({kMimeDiagramItems, AsText(WriteDiagramTextBlock(clip.Items))});
  if (!clip.Buttons.empty())
    formats.push_back({kMimeDiagramButtons, AsText(WriteDiagramButtonBlock(clip.Buttons))});
  if (!formats.empty()) G().services->SetClipboardFormats(formats);
}

// The diagram's blocks on the clipboard, or nothing when there is none;
// `ok` false when one of them does not read.
std::optional<DiagramClipItems> ReadClipboard(bool& ok) {
  ok = true;
  Services& services = *G().services;
  const std::optional<std::string> objects = services.ClipboardFormatBytes(kMimeDiagramObjects);
  const std::optional<std::string> items = services.ClipboardFormatBytes(kMimeDiagramItems);
  const std::optional<std::string> buttons = services.ClipboardFormatBytes(kMimeDiagramButtons);
  // No block at all is not an error: the caller takes nullopt as the sign to try the formats of
  // other programs.
  if (!objects && !items && !buttons) return std::nullopt;
  DiagramClipItems clip;
  // Once one block fails, `ok` stays false and the later ones are not read. The clip may then be
  // partly filled, so the caller must test `ok` before using it.
  if (objects) ok = ok && ReadDiagramObjectBlock(AsBytes(*objects), clip.Objects);
  if (items) ok = ok && ReadDiagramTextBlock(AsBytes(*items), clip.Items);
  if (buttons) ok = ok && ReadDiagramButtonBlock(AsBytes(*buttons), clip.Buttons);
  return clip;
}

bool Copy(DiagramEdit command, std::int32_t window_no, DiagramClientSize client,
          const DiagramEditView& view) {
  // Anything but Copy and Cut becomes Delete, so only these three commands may be sent here.
  const DiagramClipCommand c = command == DiagramEdit::Copy ? DiagramClipCommand::Copy
                               : command == DiagramEdit::Cut ? DiagramClipCommand::Cut
                                                             : DiagramClipCommand::Delete;
  DiagramClipOutcome out = CopytoClip(window_no, client, c);
  switch (out.kind) {
    case DiagramClipOutcome::Kind::Nothing:
      return false;
    // The null selection asks for the whole window. Only pictures are offered here and no diagram
    // blocks, so pasting the result back goes through PasteOther.
    case DiagramClipOutcome::Kind::WholeWindow: {
      const std::vector<ClipboardFormat> formats =
          DiagramPictureFormats(window_no, nullptr, client, view.ctrl);
      if (!formats.empty()) G().services->SetClipboardFormats(formats);
      return true;
    }
    case DiagramClipOutcome::Kind::RichText: {
      if (!view.RichText || out.RichText == nullptr) return false;
      const bool whole = view.RichText(*out.RichText, command);
      // True from the callback means that no characters were selected and the whole text was
      // taken. The control removes only selected characters, so a Cut of the whole text has to
      // remove the object here.
      if (whole && command == DiagramEdit::Cut) CutRichTextObject(*out.RichText);
      return true;
    }
    case DiagramClipOutcome::Kind::Items:
      // Delete leaves the clipboard's contents alone.
      if (command != DiagramEdit::Delete) PutOnClipboard(window_no, client, out.Clip);
      return true;
  }
  return false;
}

// A picture's bytes as stored (PNG or SVG) and its size; nothing when
// they do not decode.
struct DecodedPicture {
  std::vector<std::uint8_t> Bytes;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// SVG and PNG bytes are kept unchanged, and other images are encoded again as PNG. A JPEG of 640
// by 480 thus comes back as PNG bytes with Width 640 and Height 480. For an SVG the size is the
// default size the drawing declares.
std::optional<DecodedPicture> Decode(const std::string& mime, const std::string& bytes) {
  const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  DecodedPicture p;
  if (mime == kMimeSvg) {
    const QSvgRenderer svg(data);
    if (!svg.isValid()) return std::nullopt;
    p.Width = svg.defaultSize().width();
    p.Height = svg.defaultSize().height();
    p.Bytes.assign(bytes.begin(), bytes.end());
    return p;
  }
  QImage image;
  if (!image.loadFromData(data)) return std::nullopt;
  p.Width = image.width();
  p.Height = image.height();
  if (mime == kMimePng) {
    p.Bytes.assign(bytes.begin(), bytes.end());  // kept as it came
    return p;
  }
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
  p.Bytes.assign(png.begin(), png.end());
  return p;
}

bool PasteOther(std::int32_t window_no, DiagramClientSize client,
                const DiagramEditView& view) {
  Services& services = *G().services;
  const std::optional<std::string> text = services.ClipboardFormatBytes(kMimePlainText);
  // The callback is set only while the input editor has the focus, so its presence alone decides
  // that the text goes there.
  if (text && view.PasteIntoInput) {
    MakeBackup(window_no, client);
    view.PasteIntoInput(*text);
    return true;
  }
  // Plain text must be on the clipboard for this branch, even though the control may take a rich
  // version of it. The undo copy is made before the control changes anything.
  if (DiagramObjectRec* rich = SelectedRichText(window_no); text && rich && view.RichText) {
    MakeBackup(window_no, client);
    return view.RichText(*rich, DiagramEdit::Paste);
  }
  // The list keeps the order of kPastedMimes. A clipboard holding a PNG and plain text gives
  // image/png, then text/plain, and without a ChooseFormat callback the first one, the PNG, is
  // pasted.
  std::vector<std::string> mimes;
  for (const char* mime : kPastedMimes)
    if (services.ClipboardFormatBytes(mime)) mimes.emplace_back(mime);
  if (mimes.empty()) {
    // The undo copy is made even though nothing is pasted, and the command still reports false.
    MakeBackup(window_no, client);
    return false;
  }
  const std::optional<std::string> chosen =
      view.ChooseFormat ? view.ChooseFormat(mimes) : std::optional<std::string>(mimes.front());
  // The bytes are fetched after the choice, so a cancelled dialog and a format that has left the
  // clipboard meanwhile end the same way, with no bytes.
  const std::optional<std::string> bytes =
      chosen ? services.ClipboardFormatBytes(*chosen) : std::nullopt;
  if (!bytes) {
    MakeBackup(window_no, client);  // cancelled: only the undo copy
    return false;
  }
  if (chosen->starts_with("image/")) {
    std::optional<DecodedPicture> p = Decode(*chosen, *bytes);
    if (!p) {
      MakeBackup(window_no, client);
      DiagramClipboardCommandsRefuse(kErrDiagramPastedPictureUnreadable);
      return false;
    }
    return PastePictureObject(window_no, client, std::move(p->Bytes), p->Width, p->Height,
                              view.ctrl);
  }
  ReportDocument doc;
  if (*chosen == kMimeRtf) {
    if (!ReadReportRtf(*bytes, doc)) {
      MakeBackup(window_no, client);
      DiagramClipboardCommandsRefuse(kErrDiagramPastedRichTextUnreadable);
      return false;
    }
  } else {
    // Whatever is neither an image nor rich text is taken as plain text.
    doc = PlainTextDocument(*bytes);
  }
  // This is the width the text is laid out in: for a client 600 pixels wide, 575 less twice
  // kRichTextInset. The callback below tells whether the text at that width is taller than a given
  // height; without RichTextScrolls the answer is no.
  const std::int32_t width = client.Width - kRichTextSides;
  (void)PasteRichTextObject(window_no, client, doc, [&](std::int32_t height) {
    return view.RichTextScrolls && view.RichTextScrolls(doc, width, height);
  });
  return true;
}

}  // namespace

bool DiagramEditCommand(DiagramEdit command, std::int32_t window_no,
                        DiagramClientSize& client, const DiagramEditView& view) {
  switch (command) {
    case DiagramEdit::Undo:
      return RestoreBackup(window_no, client);
    case DiagramEdit::Copy:
    case DiagramEdit::Cut:
    case DiagramEdit::Delete:
      return Copy(command, window_no, client, view);
    case DiagramEdit::Paste: {
      bool ok = true;
      // The diagram's own blocks win over every other format, even while the input editor has the
      // focus.
      std::optional<DiagramClipItems> clip = ReadClipboard(ok);
      if (!clip) return PasteOther(window_no, client, view);
      if (!ok) {
        // A block from another process that does not read: none is used.
        DiagramClipboardCommandsRefuse(kErrDiagramClipboardUnreadable);
        return false;
      }
      PasteDiagramItems(window_no, client, std::move(*clip));
      return true;
    }
  }
  return false;
}

}  // namespace kyv

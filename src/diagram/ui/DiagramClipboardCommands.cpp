// DiagramClipboardCommands.cpp - the diagram's blocks through the services'
// clipboard.
#include "diagram/ui/DiagramClipboardCommands.h"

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
#include "files/DiagramClipboard.h"
#include "platform/Services.h"

namespace kyv {

namespace {

constexpr int kErrorBox = 0;

std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

void PutOnClipboard(const DiagramClipItems& clip) {
  std::vector<ClipboardFormat> formats;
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
  if (!objects && !items && !buttons) return std::nullopt;
  DiagramClipItems clip;
  if (objects) ok = ok && ReadDiagramObjectBlock(AsBytes(*objects), clip.Objects);
  if (items) ok = ok && ReadDiagramTextBlock(AsBytes(*items), clip.Items);
  if (buttons) ok = ok && ReadDiagramButtonBlock(AsBytes(*buttons), clip.Buttons);
  return clip;
}

}  // namespace

bool DiagramEditCommand(DiagramEdit command, std::int32_t window_no,
                        DiagramClientSize& client) {
  switch (command) {
    case DiagramEdit::Undo:
      return RestoreBackup(window_no, client);
    case DiagramEdit::Copy:
    case DiagramEdit::Cut:
    case DiagramEdit::Delete: {
      const DiagramClipCommand c = command == DiagramEdit::Copy ? DiagramClipCommand::Copy
                                   : command == DiagramEdit::Cut ? DiagramClipCommand::Cut
                                                                 : DiagramClipCommand::Delete;
      const DiagramClipOutcome out = CopytoClip(window_no, client, c);
      if (out.kind != DiagramClipOutcome::Kind::Items) return false;
      if (command != DiagramEdit::Delete) PutOnClipboard(out.Clip);
      return true;
    }
    case DiagramEdit::Paste: {
      bool ok = true;
      std::optional<DiagramClipItems> clip = ReadClipboard(ok);
      if (!clip) return false;
      if (!ok) {
        // A block from another process that does not read: none is used.
        SetError(kErrDiagramClipboardUnreadable);
        ShowMessageDlg(GetMessageText(kErrDiagramClipboardUnreadable), kErrorBox,
                       /*sound=*/true);
        return false;
      }
      PasteDiagramItems(window_no, client, std::move(*clip));
      return true;
    }
  }
  return false;
}

}  // namespace kyv

// DiagramClipboard.cpp - writing and checked reading of the button block.
#include "files/DiagramClipboard.h"

#include <cassert>
#include <utility>

#include "platform/BinaryIO.h"

namespace kyv {

namespace {

constexpr std::size_t kCaptionCapacity = 255;

void PutButton(ByteWriter& out, const TPlotButton& b) {
  const std::size_t start = out.size();
  out.PutI32(b.Bounds.Left);
  out.PutI32(b.Bounds.Top);
  out.PutI32(b.Bounds.Width);
  out.PutI32(b.Bounds.Height);
  out.PutI32(b.Tag);
  out.PutCounted(b.Caption, kCaptionCapacity);
  out.PutZeros(4 + 8);  // glyph reference, reserved
  out.PutI32(b.WindowNo);
  out.PutZeros(1);
  out.PutU8(static_cast<std::uint8_t>(b.ButtonType));
  out.PutI32(b.LinkButtonNo);
  out.PutCounted(b.LinkButtonFileName, kCaptionCapacity);
  out.PutCounted(b.GlyphFileName, kCaptionCapacity);
  out.PutI32(b.LinkBitmapNo);
  out.PutZeros(1);  // Touch: no touch buttons here
  out.PutBool(b.WithSound);
  out.PutBool(b.AutoRepeat);
  out.PutBool(b.LockAspect);
  out.PutBool(b.ShowButtons);
  out.PutI16(b.NativeW);
  out.PutI16(b.NativeH);
  for (std::size_t i = 1; i <= 4; ++i) out.PutI16(b.VarNo[i]);
  out.PutI32(b.HoldLeft);
  out.PutI32(b.HoldTop);
  out.PutBool(b.SkipCalcButtonConfirms);
  out.PutI32(b.CalcButtonTableID);
  out.PutI32(b.HideVarNo);
  out.PutBool(b.Hidden);
  out.PutBool(b.Selected);
  assert(out.size() - start == kClipButtonRecBytes && "button record layout");
  (void)start;
}

bool GetButton(ByteReader& in, TPlotButton& b) {
  b.Bounds.Left = in.GetI32();
  b.Bounds.Top = in.GetI32();
  b.Bounds.Width = in.GetI32();
  b.Bounds.Height = in.GetI32();
  b.Tag = in.GetI32();
  b.Caption = in.GetCounted(kCaptionCapacity);
  in.Skip(4 + 8 + 4 + 1);  // glyph reference, reserved, WindowNo, reserved
  const std::uint8_t kind = in.GetU8();
  if (kind > static_cast<std::uint8_t>(TButtonType::LoadBButton)) return false;
  b.ButtonType = static_cast<TButtonType>(kind);
  b.LinkButtonNo = in.GetI32();
  b.LinkButtonFileName = in.GetCounted(kCaptionCapacity);
  b.GlyphFileName = in.GetCounted(kCaptionCapacity);
  b.LinkBitmapNo = in.GetI32();
  in.Skip(1);
  b.WithSound = in.GetBool();
  b.AutoRepeat = in.GetBool();
  b.LockAspect = in.GetBool();
  b.ShowButtons = in.GetBool();
  b.NativeW = in.GetI16();
  b.NativeH = in.GetI16();
  for (std::size_t i = 1; i <= 4; ++i) b.VarNo[i] = in.GetI16();
  b.HoldLeft = in.GetI32();
  b.HoldTop = in.GetI32();
  b.SkipCalcButtonConfirms = in.GetBool();
  b.CalcButtonTableID = in.GetI32();
  b.HideVarNo = in.GetI32();
  b.Hidden = in.GetBool();
  b.Selected = in.GetBool();
  return in.ok();
}

}  // namespace

std::vector<std::uint8_t> WriteDiagramButtonBlock(
    const std::vector<TPlotButton>& buttons) {
  ByteWriter out;
  out.Reserve(4 + buttons.size() * kClipButtonRecBytes);
  out.PutI32(static_cast<std::int32_t>(buttons.size()));
  for (const TPlotButton& b : buttons) PutButton(out, b);
  return out.Take();
}

bool ReadDiagramButtonBlock(std::span<const std::uint8_t> block,
                            std::vector<TPlotButton>& buttons) {
  buttons.clear();
  ByteReader in(block);
  const std::int32_t n = in.GetI32();
  if (!in.ok() || n < 0 ||
      static_cast<std::size_t>(n) > in.remaining() / kClipButtonRecBytes)
    return false;
  std::vector<TPlotButton> read(static_cast<std::size_t>(n));
  for (TPlotButton& b : read) {
    if (!GetButton(in, b)) return false;
  }
  buttons = std::move(read);
  return true;
}

}  // namespace kyv

// TDiagPaletteDlg.h - "Select Figure from Palette": the palette's folders
// in a drop-down, one picture at a time in a white panel chosen by a
// scroll bar, and "Paste", enabled only while a picture is shown.
#pragma once

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/ui/TDlgForm.h"
#include "diagram/DiagramPalette.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kyv {

class TDiagPaletteDlg : public TDlgForm {
 public:
  // Over the palette folders below `roots` (UserLibraryFolders()).
  TDiagPaletteDlg(QWidget* parent, const std::vector<std::filesystem::path>& roots);

  // The files of the chosen folder entry collected, the first shown.
  void FormActivate();
  void PictureScrolled(int position);

  // The picture shown: its file's bytes (a picture the painters read; a
  // BMP turned into PNG) and its size. Empty when it does not load.
  struct Chosen {
    std::vector<std::uint8_t> bytes;
    std::int32_t width = 0;
    std::int32_t height = 0;
  };
  Chosen ChosenPicture() const;

  const std::vector<std::filesystem::path>& PaletteList() const { return palette_list_; }
  std::int32_t PaletteNo() const { return palette_no_; }

  QComboBox* FolderBox = nullptr;
  QLabel* PaletteItem = nullptr;
  QScrollBar* PictureScroll = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void ShowPicture();
  PaletteFolders folders_;
  std::vector<std::filesystem::path> palette_list_;
  std::int32_t palette_no_ = 0;
  QImage shown_;
};

}  // namespace kyv

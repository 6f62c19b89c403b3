// TPlotFormTabInfo.cpp - the Plot window's tab information dialog: opened
// by a right press on a tab, its result acted on through the plot model,
// and its Save writing the plot's picture or one picture per frame.
#include <QScrollArea>
#include <QTabBar>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "plots/dialogs/PlotTabInfo.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"
#include "plots/ui/TTabInfoDlg.h"

namespace kyv {

// JPEG quality of a single saved picture.
static constexpr int kSavedJpegQuality = 90;

void TPlotForm::TabInfo(int index) {
  PlotFormRec& form = plots_;
  if (form.PlotList.empty()) return;
  if (form.doingAnimation) {
    // A press stops the animation first, as on the plot.
    form.doingAnimation = false;
    return;
  }
  ReportLiveFacts();
  PlotTabInfoRec info = OpenPlotTabInfo(form, index);
  syncing_ = true;
  TabBar()->setCurrentIndex(form.TabIndex);
  syncing_ = false;
  ApplyShownPlot();
  TTabInfoDlg dialog(this, info, form);
  dialog.RefreshPlot = [this] {
    ApplyShownPlot();
    scroll_->widget()->repaint();
  };
  dialog.SavePlot = [this, &info] { SavePlotFromTabInfo(info); };
  dialog.exec();
  const TabInfoResult result = dialog.Result();
  ReportLiveFacts();
  (void)ApplyPlotTabInfo(form, info, result);
  if (result == TabInfoResult::Ok && info.Animate != 0) {
    animate_ = AnimatePanelState{};
    animate_panel_->show();
  }
  if (result != TabInfoResult::Cancel && result != TabInfoResult::Save &&
      MarkChanged)
    MarkChanged();
  Refresh();
}

// The suggested picture name: no colons, quotes or extension.
static std::string SuggestedPictureName(std::string name) {
  std::replace(name.begin(), name.end(), ':', ' ');
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = name.substr(1, name.size() - 2);
  return std::filesystem::path(name).replace_extension().string();
}

static std::string LowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return ext;
}

// The picture writer's code of a saved picture's extension.
static int PictureFormatCode(const std::string& ext) {
  if (ext == ".jpg") return 2;
  if (ext == ".gif") return 5;
  if (ext == ".bmp") return 1;
  if (ext == ".tif") return 4;
  return 3;  // by the name's extension
}

void TPlotForm::SavePlotFromTabInfo(PlotTabInfoRec& info) {
  FileOpenRequest request;
  request.title = info.Animate != 0
                      ? "Save Each Frame in a Separate File for a Movie"
                      : "Save Plot as";
  request.filters =
      "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|TIFF (*.tif)|*.tif|"
      "Picture (enhanced metafile) (*.emf)|*.emf|Picture (*.wmf)|*.wmf|"
      "GIF file (*.gif)|*.gif|";
  request.default_extension = "bmp";
  request.file_name = SuggestedPictureName(info.Tab.FileName);
  const std::filesystem::path file = G().services->ChooseFileToSave(request);
  if (file.empty()) return;
  PlotFormRec& form = plots_;
  UnselectAll(form);
  info.Tab.FileName = file.string();
  AddSearchDir(file.parent_path().string());
  const std::string ext = LowerExtension(file);
  if (info.Animate != 0) {
    (void)Animate(/*toFile=*/true, ext, file.string());
    return;
  }
  (void)CopyToClip(PictureFormatCode(ext), file.string(), kSavedJpegQuality,
                   -1, -1);
}

}  // namespace kyv

// TTableForm.cpp - the table window: tabs, grid, sizes and the tab dialog.
#include "tables/ui/TTableForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/ui/QtText.h"
#include "solution/ui/SolutionCanvas.h"
#include "tables/ColumnProperties.h"
#include "tables/TableKinds.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/ui/TFormatTableDlg.h"
#include "tables/ui/TTabInfoDlg.h"
#include "tables/ui/TableColours.h"
#include "tables/ui/TableGridModel.h"
#include "tables/ui/TableGridPainter.h"
#include "windows/TablePresentation.h"

namespace kyv {

TTableForm::TTableForm(QMdiArea* area, std::int32_t kind)
    : TGForm(area, TableKindTag(kind), ToQString(TableKindName(kind))),
      kind_(kind) {
  setObjectName(QStringLiteral("TableForm%1").arg(kind));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Tabs = new QTabWidget(this);
  Tabs->setObjectName(QStringLiteral("TabControl1"));
  layout->addWidget(Tabs);
  Grid = new QTableView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  GridModel = new TableGridModel(Grid, kind);
  TableGridSource source{[this] { return Form(); },
                         [this] { return metrics_.get(); }};
  Grid->setHorizontalHeader(
      new TableHeaderView(Qt::Horizontal, Grid, source));
  Grid->setVerticalHeader(new TableHeaderView(Qt::Vertical, Grid, source));
  Grid->setItemDelegate(new TableCellDelegate(Grid, source));
  Grid->setModel(GridModel);
  InstallTopLeftPainter(Grid, source);
  if (!TableColumnHooks().FormatDialog) {
    TableColumnHooks().FormatDialog = [](ColumnFormatFields& fields) {
      return RunFormatTableDlg(QApplication::activeWindow(), fields);
    };
  }
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tabs->tabBar()->installEventFilter(this);
  connect(Tabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (!syncing_) ChangeTab(index);
  });
  connect(Grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int new_size) {
            if (!syncing_) ColumnResized(column, new_size);
          });
  Sync();
}

TTableForm::~TTableForm() = default;

TableFormRec* TTableForm::Form() const {
  return G().TableForms[static_cast<std::size_t>(kind_)].get();
}

void TTableForm::Sync() {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  syncing_ = true;
  QFont font = Grid->font();
  if (!form->FontName.empty()) font.setFamily(ToQString(form->FontName));
  font.setPointSize(form->FontSize);
  Grid->setFont(font);
  const QFontMetrics metrics(font);
  form->CharWidth = std::max(1, metrics.averageCharWidth());
  form->CharHeight = metrics.height();
  form->MeasureText = [metrics](const std::string& text) {
    return static_cast<std::int32_t>(
        metrics.horizontalAdvance(ToQString(text)));
  };
  SetFont(*form, /*reset_width=*/false);
  metrics_ = std::make_unique<QtSolutionMetrics>(
      QtSolutionMetrics::ForSolutionWindow());
  if (MultipleTableRec* table = CurrentTableOf(*form))
    ResetBadColumnColours(*table);
  SyncTabs(*form);
  GridModel->Reload();
  SyncSizes(*form);
  syncing_ = false;
}

void TTableForm::SyncNowAndLater() {
  Sync();
  if (sync_pending_) return;
  sync_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    sync_pending_ = false;
    Sync();
  });
}

void TTableForm::SyncTabs(const TableFormRec& form) {
  const auto& list = G().TableLists[static_cast<std::size_t>(kind_)];
  const bool legacy_integral = kind_ == kIntegralKind &&
                               !form.IntegralTabs.empty() && list.size() == 1;
  std::vector<std::string> captions;
  std::vector<std::int32_t> colours;
  if (legacy_integral) {
    captions = form.IntegralTabs;
    colours.assign(captions.size(), kButtonFaceColour);
  } else {
    for (const auto& table : list) {
      captions.push_back(table->Name);
      colours.push_back(table->TabColor);
    }
  }
  while (Tabs->count() > static_cast<int>(captions.size()))
    Tabs->removeTab(Tabs->count() - 1);
  while (Tabs->count() < static_cast<int>(captions.size())) {
    auto* page = new QWidget(Tabs);
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    Tabs->addTab(page, QString());
  }
  for (int i = 0; i < Tabs->count(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    Tabs->setTabText(i, ToQString(captions[at]));
    Tabs->tabBar()->setTabTextColor(i, palette().color(QPalette::WindowText));
    if (at < list.size()) Tabs->setTabToolTip(i, ToQString(list[at]->Description));
  }
  const int current = legacy_integral
                          ? std::clamp(form.IntegralTabIndex, 0,
                                       Tabs->count() - 1)
                          : form.MultipleTableID - 1;
  if (current >= 0 && current < Tabs->count()) Tabs->setCurrentIndex(current);
  PlaceGrid();
}

void TTableForm::PlaceGrid() {
  QWidget* page = Tabs->currentWidget();
  if (page == nullptr || Grid->parentWidget() == page) return;
  Grid->setParent(page);
  page->layout()->addWidget(Grid);
  Grid->show();
}

void TTableForm::SyncSizes(const TableFormRec& form) {
  QHeaderView* top = Grid->horizontalHeader();
  QHeaderView* side = Grid->verticalHeader();
  side->setDefaultSectionSize(form.DefaultRowHeight);
  side->setMinimumSectionSize(kMinRowHeight);
  side->setFixedWidth(RowHeaderWidth(form));
  top->setFixedHeight(form.HeaderRowHeight);
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  for (std::size_t i = 0; i < table->Links.size(); ++i) {
    std::int32_t width = table->Links[i]->ColWidth;
    if (i + 1 < form.GridColWidths.size() &&
        form.GridColWidths[i + 1] != kOwnColumnWidth)
      width = form.GridColWidths[i + 1];
    if (width <= 0) width = form.DefaultColWidth;
    top->resizeSection(static_cast<int>(i), width);
  }
}

void TTableForm::ChangeTab(int index) {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  if (kind_ == kIntegralKind && !form->IntegralTabs.empty()) {
    form->IntegralTabIndex = index;
    SelectIntegralTab(*form, index);
  } else {
    TabControl1Change(*form, index);
  }
  Sync();  // a vetoed change puts the old tab back
}

void TTableForm::ColumnResized(int column, int new_size) {
  TableFormRec* form = Form();
  if (form == nullptr || form->AutoResize || form->ShowUncertainty) return;
  const auto at = static_cast<std::size_t>(column + 1);
  if (form->GridColWidths.size() <= at)
    form->GridColWidths.resize(at + 1, kOwnColumnWidth);
  form->GridColWidths[at] = new_size;
}

void TTableForm::TabInfo(int index) {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  TabInfoRec info = OpenTabInfo(*form, index);
  Sync();
  TTabInfoDlg dialog(this, info);
  dialog.SaveTable = [this, &info](std::int32_t kind, const std::string& title) {
    if (TableFormRec* f = Form()) StoreTabInfoForSave(*f, info);
    if (SaveTable) SaveTable(kind, title);
  };
  dialog.exec();
  form = Form();
  if (form == nullptr) return;
  ApplyTabInfo(*form, info, dialog.Result());
  if (Form() != nullptr) Sync();
}

void TTableForm::ColumnProperties(int col) {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  doFormat(*form, col);
  if (Form() != nullptr) Sync();
}

bool TTableForm::TabBarEvent(QEvent* event) {
  TableFormRec* form = Form();
  if (form == nullptr) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const int tab = Tabs->tabBar()->tabAt(mouse->position().toPoint());
  if (event->type() == QEvent::MouseButtonPress) {
    if (mouse->button() == Qt::RightButton && tab >= 0) {
      TabInfo(tab);
      return true;
    }
    if (mouse->button() == Qt::LeftButton && tab >= 0)
      may_drag_ = TabPressed(*form, tab);
    return false;
  }
  if (event->type() == QEvent::MouseButtonRelease &&
      mouse->button() == Qt::LeftButton && may_drag_) {
    may_drag_ = false;
    if (tab >= 0 && tab != form->OnTab) {
      TabDropped(*form, tab);
      Sync();
      return true;
    }
  }
  return false;
}

bool TTableForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Tabs->tabBar() &&
      (event->type() == QEvent::MouseButtonPress ||
       event->type() == QEvent::MouseButtonRelease))
    return TabBarEvent(event);
  if (watched == SubWindow() && event->type() == QEvent::Close) {
    if (TableFormRec* form = Form()) FormClose(*form);
  }
  return TGForm::eventFilter(watched, event);
}

void TTableForm::FillSnapshot(CommandSnapshot& s, bool) const {
  SnapshotTable& t = s.Tables[kind_];
  t.Exists = true;
  t.Tabs.clear();
  for (const auto& table : G().TableLists[static_cast<std::size_t>(kind_)])
    t.Tabs.push_back(table->Name);
}

void TTableForm::SelectTab(int index) {
  Tabs->setCurrentIndex(index);
  Sync();
}

}  // namespace kyv

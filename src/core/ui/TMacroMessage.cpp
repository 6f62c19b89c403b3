// TMacroMessage.cpp - the macro's message box.
#include "core/ui/TMacroMessage.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

#include "platform/ui/QtText.h"

namespace kyv {

namespace {

// Shows a macro's text above up to three buttons in a box of fixed size and ends with the number
// of the button clicked. The constructor does nearly all the work: WithLinks turns the plain text
// into HTML, the three captions of the request become buttons at fixed places, and each button
// closes the dialog with its own result. Button finds a button again by that same result.
inline constexpr int kClientWidth = 668;  // [px]
inline constexpr int kClientHeight = 137;
inline constexpr int kPanelHeight = 53;
inline constexpr int kButtonWidth = 125;
inline constexpr int kButtonHeight = 30;
// Left edges of the left, right and middle places.
inline constexpr int kButtonX[3] = {34, 510, 282};

// The text as HTML with its web addresses as links.
QString WithLinks(const QString& text) {
  static const QRegularExpression address(
      R"((https?://[^\s<>"]+|www\.[^\s<>"]+))");
  QString html;
  qsizetype from = 0;
  for (auto it = address.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // Each stretch between addresses is escaped on its own, so that < or & in the macro's text
    // shows as typed while the tags added here stay markup.
    html += text.mid(from, m.capturedStart() - from).toHtmlEscaped();
    const QString shown = m.captured();
    const QString target =
        shown.startsWith("www.") ? "https://" + shown : shown;
    html += "<a href=\"" + target.toHtmlEscaped() + "\">" +
            shown.toHtmlEscaped() + "</a>";
    from = m.capturedEnd();
  }
  html += text.mid(from).toHtmlEscaped();
  // Line feeds turn into breaks only after the escaping, which would otherwise turn the breaks
  // into visible text.
  html.replace("\n", "<br>");
  return "<div style=\"white-space: pre-wrap\">" + html + "</div>";
}

}  // namespace

TMacroMessage::TMacroMessage(const MacroMessageRequest& request,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("MacroMessage");
  setWindowTitle("Message from Macro");
  setFixedSize(kClientWidth, kClientHeight);
  message_ = new QTextBrowser(this);
  message_->setObjectName("aMessage");
  // The browser must not load a clicked link into itself; it still emits anchorClicked, which is
  // handled below.
  message_->setOpenLinks(false);
  message_->setGeometry(0, 0, kClientWidth, kClientHeight - kPanelHeight);
  QFont font = message_->font();
  font.setPointSize(10);
  message_->setFont(font);
  message_->setHtml(WithLinks(ToQString(request.text)));
  // Only web addresses open, in the desktop's browser.
  connect(message_, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
    if (url.scheme() == "http" || url.scheme() == "https")
      QDesktopServices::openUrl(url);
  });
  const std::string* captions[3] = {&request.left, &request.right,
                                    &request.middle};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(ToQString(*captions[i]), this);
    QFont bold = b->font();
    bold.setBold(true);
    b->setFont(bold);
    // Centred in the panel: the text takes 137 - 53 = 84 px, and (53 - 30) / 2 = 11 px more puts
    // the button's top at 95.
    b->setGeometry(kButtonX[i], kClientHeight - kPanelHeight +
                                    (kPanelHeight - kButtonHeight) / 2,
                   kButtonWidth, kButtonHeight);
    // A button without a caption is hidden but still made, so Button returns it rather than null.
    b->setVisible(!captions[i]->empty());
    const int result = i + 1;
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons_[i] = b;
  }
  if (parent != nullptr) {
    const QPoint centre = parent->window()->geometry().center();
    move(centre - QPoint(kClientWidth / 2, kClientHeight / 2));
  }
}

QPushButton* TMacroMessage::Button(int result) const {
  return result >= 1 && result <= 3 ? buttons_[result - 1] : nullptr;
}

}  // namespace kyv

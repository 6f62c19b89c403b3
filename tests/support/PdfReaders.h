// PdfReaders.h - PDF files read back by an outside reader (poppler's
// pdfinfo and pdftotext) for the printing tests.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kyv {

// Standard output of `program` with `args`; empty when it cannot run.
inline QString RunReader(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The page count pdfinfo reports; -1 when it reports none.
inline int PdfPages(const QString& file) {
  const QString info = RunReader("pdfinfo", {file});
  const QRegularExpressionMatch m =
      QRegularExpression("Pages:\\s+(\\d+)").match(info);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace kyv

// DiagramMoviePlayer.cpp - the one media player of the Diagram window,
// shown on the movie button pressed last.
#include "diagram/ui/TDiagramForm.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"

namespace kyv {

void TDiagramForm::PressMovieButton(TPlotButton& button) {
  SetError(kErrMediaPlayerMissing, button.LinkButtonFileName);
  ShowMessageDlg(GetMessageText(kErrMediaPlayerMissing), 0, /*sound=*/true);
  ClearError();
}

}  // namespace kyv

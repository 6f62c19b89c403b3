// FakeButtonHost.h - a host of the diagram's buttons that records what
// it is asked, one line a call; loaded inputs refresh the diagram's inputs
// as the desktop does.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "diagram/DiagramButtons.h"
#include "diagram/DiagramRunInputs.h"

namespace kyv {

// Stands in for the desktop behind the diagram's buttons: a request appends one line to calls, so
// a test can compare both the requests and their order. PlotCount and IsDistributable answer from
// public fields and leave no line, while CanClear both logs and answers. A test sets plots,
// distributable and may_clear before it presses a button, and reads calls afterwards.
class FakeButtonHost : public DiagramButtonHost {
 public:
  std::int32_t PlotCount() const override { return plots; }
  void ShowPlotTab(std::int32_t tab, std::int32_t window_no) override {
    calls.push_back("plot " + std::to_string(tab) + " from " +
                    std::to_string(window_no));
  }
  void ShowDiagramWindow(std::int32_t window_no) override {
    calls.push_back("window " + std::to_string(window_no));
  }
  bool CanClear() override {
    // Logged before answering, so a refusal still shows that the question was put.
    calls.push_back("can clear");
    return may_clear;
  }
  void OpenDocument(const std::filesystem::path& file) override {
    calls.push_back("open " + file.string());
  }
  bool IsDistributable() const override { return distributable; }
  void LoadStoredDocument(std::int32_t n) override {
    calls.push_back("stored " + std::to_string(n));
  }
  void OpenLookupFile(const std::filesystem::path& file) override {
    calls.push_back("lookup " + file.string());
  }
  void OpenInBrowser(const std::string& address) override {
    calls.push_back("browser " + address);
  }
  void ShowHelpFile(const std::filesystem::path& file, const std::string& caption) override {
    calls.push_back("help " + file.string() + " " + caption);
  }
  void PrintDiagram(std::int32_t window_no, const std::string& title) override {
    calls.push_back("print " + std::to_string(window_no) + " " + title);
  }
  void OpenPrintDialog() override { calls.push_back("print dialog"); }
  void RunCalcButton(const TPlotButton& b) override {
    // Only the tag identifies the button: Tag 7 gives "calc 7".
    calls.push_back("calc " + std::to_string(b.Tag));
  }
  void CompileIfModified() override { calls.push_back("compile"); }
  void InputsLoaded() override {
    // Logged before the update, so a line that UpdateInputs might cause here would follow it.
    calls.push_back("inputs loaded");
    UpdateInputs();
  }

  std::int32_t plots = 2;
  bool distributable = false;
  bool may_clear = true;
  std::vector<std::string> calls;
};

}  // namespace kyv

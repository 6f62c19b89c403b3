// ReopenWindows.cpp - the plan of the windows after a read.
#include "files/ReopenWindows.h"

#include "core/errors/RunPolicies.h"
#include "core/model/DocumentArea.h"
#include "core/model/WindowLinksArea.h"

namespace kyv {

// The latest Show decides Front, so the order of calls matters as much as which slots are shown.
static void Show(ReopenWindowsPlan& plan, std::int32_t slot) {
  plan.Steps.push_back({ReopenStep::Kind::Show, slot});
  plan.Front = slot;
}

// Closing the front slot resets Front to 0 instead of falling back to a slot shown earlier.
static void Close(ReopenWindowsPlan& plan, std::int32_t slot) {
  plan.Steps.push_back({ReopenStep::Kind::Close, slot});
  if (plan.Front == slot) plan.Front = 0;
}

// Replays the steps so that the last one for a slot wins; a Show followed by a Close counts as not
// shown.
static bool Shows(const ReopenWindowsPlan& plan, std::int32_t slot) {
  bool shown = false;
  for (const ReopenStep& step : plan.Steps) {
    if (step.Slot == slot) shown = step.Action == ReopenStep::Kind::Show;
  }
  return shown;
}

// Takes the slot with the largest positive state and zeroes it, so repeated calls walk the slots
// downwards and end with 0. States 2, 0, 3 in slots 1 to 3 give 3, then 1; on a tie the lower slot
// comes first.
std::int32_t PickNextWindowSlot(DocumentReadContext& context) {
  std::int32_t best = 0;
  for (std::int32_t s = 1; s <= kPlacedWindowSlots; ++s) {
    if (context.ShowState[s] <= 0) continue;
    if (best == 0 || context.ShowState[s] > context.ShowState[best]) best = s;
  }
  if (best != 0) context.ShowState[best] = 0;
  return best;
}

static void ApplyDistributable(const DistributableWindowSettings& settings,
                               DocumentReadContext& context,
                               ReopenWindowsPlan& plan) {
  if (settings.DiagramForemost) Show(plan, kSlotDiagram);
  if (settings.MaximizeWindows) context.Maximised = true;
  if (!settings.EquationsVisible) Close(plan, kSlotEquations);
  if (!settings.FormattedVisible) Close(plan, kSlotFormatted);
  // Runs after the closes and adds a further Show even if equations are already shown, which
  // brings them to the front when no diagram is.
  if (!Shows(plan, kSlotDiagram) && settings.EquationsVisible) {
    Show(plan, kSlotEquations);
  }
}

ReopenWindowsPlan ReopenDocumentWindows(
    DocumentReadContext& context, bool binary_document,
    const DistributableWindowSettings* distributable) {
  ReopenWindowsPlan plan;
  if (LoadsLibrary()) return plan;
  plan.Leave = false;
  if (binary_document || distributable) {
    plan.CloseAll = true;
    if (!distributable || !distributable->DiagramForemost) {
      // Larger show states first, so the smallest ends in front.
      for (std::int32_t s = PickNextWindowSlot(context); s != 0;
           s = PickNextWindowSlot(context)) {
        Show(plan, s);
      }
    }
  } else {
    context.ActiveSlot = 1;
    context.Maximised = false;
    Show(plan, kSlotEquations);
  }
  if (distributable) {
    ApplyDistributable(*distributable, context, plan);
  } else if (WindowLinks().DocumentWindows.LastActiveSlot == kSlotReport) {
    Show(plan, kSlotReport);
    plan.ReportCurrent = true;
  }
  // Copied last because ApplyDistributable may still turn Maximised on.
  plan.Maximise = context.Maximised;
  return plan;
}

}  // namespace kyv

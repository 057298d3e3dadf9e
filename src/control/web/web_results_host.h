// What the handling of web-service results needs of the window, the panels, the engine and
// the controller. The controller implements it over the render overlay, the panel layout
// store, the entry list, the text bar and its own operations; tests record the calls. Every
// call is made on the thread of WebServiceResults' invoker (the GTK main thread).
#pragma once

#include "foundation/text.h"

namespace vexnor {

class WebResultsHost {
 public:
  virtual ~WebResultsHost() = default;

  // ---- The render overlay ----
  // A status text with an item text (RenderWorker::postText).
  virtual void postStatus(TextView text, TextView itemText) = 0;
  // A status text with the controller's item row A.
  virtual void postStatusRowA(TextView text) = 0;
  // A status with the overlay's items (RenderWorker::postItems).
  virtual void postItemsStatus(TextView text) = 0;
  virtual void removeStatus(TextView text) = 0;

  // ---- The panel ----
  virtual void showLayout(TextView layoutName) = 0;
  // The default layout (the layout store's reset name).
  virtual void showDefaultLayout() = 0;
  // A listing into the entry list (EntryListPanel::loadEntries).
  virtual void loadEntries(TextView listing) = 0;
  // The sign-in entries with these values, the list reset; the password entry masked.
  virtual void showSignInEntries(TextView name, TextView password) = 0;
  virtual void setTextBar(TextView text) = 0;
  // The engine's named text field on the text bar, as after a save.
  virtual void showNamedFieldOnTextBar() = 0;

  // ---- The controller and the engine ----
  // Dispatches the command text, then asks the engine for a re-layout.
  virtual void runCommandText(TextView commandText, int number) = 0;
  // True when the document has no unsaved changes; otherwise puts up the unsaved-changes
  // notice, whose save and discard choices run the command text later.
  virtual bool checkSaved(TextView commandText) = 0;
  virtual void postEngineMessage(int code, TextView value, TextView a) = 0;
};

}  // namespace vexnor

// The controller's entry for numeric notifications. The workers that report to the controller
// (the playback thread, the web-service results) hold this interface, not the controller, so
// each can be built and tested alone; the controller implements it.
#pragma once

namespace vexnor {

class NotificationSink {
 public:
  virtual ~NotificationSink() = default;

  // Called on the reporting thread, never under the reporter's own lock. Codes the receiver
  // does not know are ignored.
  virtual void handleNotification(int code) = 0;
};

}  // namespace vexnor

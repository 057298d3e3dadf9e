// A worker thread's input: posted messages in the order of posting.
//
// Any thread may post or remove; only the owning thread polls. Each operation
// is one step under the queue's own lock, so a message is handed out exactly
// once and nothing waits for a message: owners poll with a sleep per turn.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <mutex>

#include "foundation/text.h"
#include "foundation/work_message.h"

namespace vexnor {

class WorkQueue {
 public:
  // Slot 0 receives the polled message's value, slot 1 its a.
  using Holder = std::array<Text, 2>;

  WorkQueue() = default;
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  // Appends the message (code, a, value). The texts come as (value, a), the
  // order that every posting operation of the system keeps.
  void post(int code, Text value = {}, Text a = {});

  // Removes every queued message of the code and appends the new one, in one
  // step: at most one message of the code then waits, behind all others.
  void postCoalescing(int code, Text value = {}, Text a = {});

  // Deletes every queued message of the code; the others keep their order.
  void removeCode(int code);

  // Takes the first message: writes its value to holder[0] and its a to
  // holder[1] and returns its code. Returns 0 and leaves the holder alone when
  // the queue is empty.
  int poll(Holder& holder);

  // Asked under the queue's lock about the first message (code, value, a): true puts it back
  // at the end. Runs no code of other threads and takes no other lock.
  using RequeueTest = std::function<bool(int code, TextView value, TextView a)>;
  // poll, except that a message the test keeps goes back to the end of the queue in the same
  // step and nothing is handed out (returns 0): a removeCode on another thread meanwhile never
  // finds the message out of the queue and missing its removal.
  int pollOrRequeue(Holder& holder, const RequeueTest& requeue);

 private:
  void append(int code, Text value, Text a);
  void eraseCode(int code);

  std::mutex mutex_;
  std::deque<WorkMessage> messages_;
};

}  // namespace vexnor

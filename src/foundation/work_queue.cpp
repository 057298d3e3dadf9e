#include "foundation/work_queue.h"

#include <algorithm>
#include <new>

#include "foundation/diagnostics.h"

namespace vexnor {

void WorkQueue::post(int code, Text value, Text a) {
  std::lock_guard lock(mutex_);
  append(code, std::move(value), std::move(a));
}

void WorkQueue::postCoalescing(int code, Text value, Text a) {
  std::lock_guard lock(mutex_);
  eraseCode(code);
  append(code, std::move(value), std::move(a));
}

void WorkQueue::removeCode(int code) {
  std::lock_guard lock(mutex_);
  eraseCode(code);
}

int WorkQueue::poll(Holder& holder) {
  std::lock_guard lock(mutex_);
  if (messages_.empty()) return 0;
  WorkMessage& first = messages_.front();
  const int code = first.code;
  holder[0] = std::move(first.value);
  holder[1] = std::move(first.a);
  messages_.pop_front();
  return code;
}

int WorkQueue::pollOrRequeue(Holder& holder, const RequeueTest& requeue) {
  std::lock_guard lock(mutex_);
  if (messages_.empty()) return 0;
  WorkMessage& first = messages_.front();
  if (requeue(first.code, first.value, first.a)) {
    try {
      messages_.push_back(std::move(first));
      messages_.pop_front();
    } catch (const std::bad_alloc&) {
      // push_back changed nothing: the message stays first and is asked about again.
    }
    return 0;
  }
  const int code = first.code;
  holder[0] = std::move(first.value);
  holder[1] = std::move(first.a);
  messages_.pop_front();
  return code;
}

// Posting runs on every thread of the program; running out of memory there
// must not end the poster's thread, so the message is dropped and noted.
void WorkQueue::append(int code, Text value, Text a) {
  try {
    messages_.emplace_back(code, std::move(a), std::move(value));
  } catch (const std::bad_alloc&) {
    diagnostics::report("work queue: out of memory, message dropped");
  }
}

void WorkQueue::eraseCode(int code) {
  std::erase_if(messages_, [code](const WorkMessage& m) { return m.code == code; });
}

}  // namespace vexnor

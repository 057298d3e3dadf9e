// Opens an undo group for its lifetime: every record made meanwhile is undone
// by one undo. The group closes when the scope ends, also when the edit inside
// it fails, so a failed edit never joins later edits to its group.
#pragma once

#include "engine/edit_history.h"

namespace vexnor {

class EditGroupScope {
 public:
  explicit EditGroupScope(EditHistory& history) : history_(history) {
    history_.setGroupMode(EditHistory::kOpenGroup);
  }
  ~EditGroupScope() { history_.setGroupMode(EditHistory::kOwnGroups); }
  EditGroupScope(const EditGroupScope&) = delete;
  EditGroupScope& operator=(const EditGroupScope&) = delete;

 private:
  EditHistory& history_;
};

}  // namespace vexnor

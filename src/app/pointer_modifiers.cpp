/*
 * Reduces the held modifier keys to one winning code, or joins the marks of all held keys.
 */
#include "app/pointer_modifiers.h"

#include "app/app_texts.h"

namespace vexnor {
namespace {

constexpr int kAltCode = 8;
constexpr int kCtrlCode = 2;
constexpr int kShiftCode = 1;

}  // namespace

int PointerModifiers::code() const {
  // The first match wins: Ctrl with Alt gives 8, not 10.
  if (alt) return kAltCode;
  if (ctrl) return kCtrlCode;
  if (shift) return kShiftCode;
  return 0;
}

Text PointerModifiers::text() const {
  Text marks;
  if (shift) marks += texts::kShiftMark;
  if (ctrl) marks += texts::kCtrlMark;
  if (alt) marks += texts::kAltMark;
  return marks;
}

}  // namespace vexnor

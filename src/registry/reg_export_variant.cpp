/*
 * Defines the export forms as static objects that are told apart by address, and finds one by
 * comparing names along the list from values().
 */
#include "registry/reg_export_variant.h"

#include "registry/reg_texts.h"

namespace vexnor {

const RegExportVariant RegExportVariant::UNICODE(0, texts::kRegExportVariantUnicode);
const RegExportVariant RegExportVariant::ANSI(1, texts::kRegExportVariantAnsi);
const RegExportVariant RegExportVariant::TEXT_LISTING(2, texts::kRegExportVariantListing);

// valueOf searches this list, so a form missing here could not be found by name.
std::vector<const RegExportVariant*> RegExportVariant::values() { return {&UNICODE, &ANSI, &TEXT_LISTING}; }

const RegExportVariant* RegExportVariant::valueOf(TextView name) {
  for (const RegExportVariant* variant : values())
    if (variant->name() == name) return variant;
  return nullptr;
}

}  // namespace vexnor

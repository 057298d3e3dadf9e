// Writes seed documents for the document XML fuzzer into the folder given as
// the argument: the sample document with one and with three bars.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "foundation/common_util.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "model/document_body.h"
#include "model/document_settings.h"
#include "support/fixed_font_source.h"

int main(int argc, char** argv) {
  using namespace vexnor;
  if (argc != 2) {
    std::cerr << "usage: document_xml_fuzz_seeds <folder>\n";
    return 2;
  }
  ::setenv("VEXNOR_USER_DATA_DIR", "/nonexistent/vexnor-fuzz/user", 1);
  ::setenv("VEXNOR_BASE_DIR", "/nonexistent/vexnor-fuzz/base", 1);
  CommonUtil::initStatics();
  test_support::FixedFontSource fonts;
  FontRegistry registry(FontFolder(u"/nonexistent/"), fonts);
  GraphicsHub hub(registry);
  CommonUtil state(nullptr);
  DocumentSettings settings(state);
  settings.scalePercent = 100;
  settings.attach();
  for (int bars : {1, 3}) {
    test_support::DocumentBody body(state, hub);
    test_support::fillSampleDocument(body, bars);
    std::ofstream(std::string(argv[1]) + "/sample-" + std::to_string(bars) + ".xml", std::ios::binary)
        << toUtf8(body.write());
  }
  return 0;
}

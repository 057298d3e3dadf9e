// Program entry: GTK on this thread, which then runs the window's events; every long-lived
// object is made, the window shown, start-up run and the first argument handed over.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "app/application.h"
#include "foundation/file_util.h"
#include "foundation/heap_tuning.h"
#include "foundation/text.h"
#include "platform/desktop/gtk_main_thread.h"

namespace {

// Answers the two questions a packager asks without a display; false for any other argument.
bool answerQuery(const std::string& argument) {
  if (argument == "--version") {
    std::printf("vexnor %s\n", VEXNOR_VERSION);
    return true;
  }
  if (argument == "--data-folder") {
    std::printf("%s\n", vexnor::toUtf8(vexnor::FileUtil::getBaseDir()).c_str());
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  vexnor::tuneHeapForDocuments();
  if (argc > 1 && answerQuery(argv[1])) return 0;
  gtk_init(&argc, &argv);
  vexnor::GtkMainThread::bindToCurrentThread();
  const std::string argument = argc > 1 ? argv[1] : "";
  {
    vexnor::Application application;
    application.start(argument);
    application.run();
  }
  vexnor::GtkMainThread::unbind();
  return 0;
}

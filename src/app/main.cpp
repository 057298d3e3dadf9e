// Program entry: GTK on this thread, which then runs the window's events; every long-lived
// object is made, the window shown, start-up run and the first argument handed over.
#include <gtk/gtk.h>

#include <string>

#include "app/application.h"
#include "platform/desktop/gtk_main_thread.h"

int main(int argc, char** argv) {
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

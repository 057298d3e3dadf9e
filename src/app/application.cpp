/*
 * Builds the program's objects, wires them together and runs them under the GTK main loop. The
 * Parts constructor makes the objects, link() joins those that refer to each other, and startUp()
 * makes the first layout before it starts the workers. After that, size changes come in through
 * layoutWindow() and drawing through paint(), which shows a frame composed off-screen. Repaint and
 * layout requests from the bridge are passed on through mainThread. At the end the destructor
 * stops the workers before the members they use are destroyed.
 */
#include "app/application.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/app_texts.h"
#include "app/command_line_argument.h"
#include "app/display_resolution.h"
#include "app/engine_frame_sources.h"
#include "app/engine_status_overlay.h"
#include "app/frame_composer.h"
#include "app/main_window.h"
#include "app/panel_web_results_host.h"
#include "app/pointer_events.h"
#include "app/shown_text_log.h"
#include "app/startup_notice.h"
#include "app/text_entry_box.h"
#include "app/window_bridge.h"
#include "app/window_close.h"
#include "app/window_drop.h"
#include "app/window_event_wiring.h"
#include "app/window_layout.h"
#include "app/window_title.h"
#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/input/input_field_handler.h"
#include "control/input/key_input_handler.h"
#include "control/input/score_engine_input.h"
#include "control/input/text_entry_keys.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/settings_store.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "control/web/request_worker.h"
#include "control/web/web_account.h"
#include "control/web/web_service_results.h"
#include "control/web/web_service_settings.h"
#include "control/workers/playback_thread.h"
#include "control/workers/timer_thread.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/desktop_access.h"
#include "foundation/diagnostics.h"
#include "foundation/file_util.h"
#include "foundation/path_text.h"
#include "foundation/startup_settings.h"
#include "foundation/unit_helpers.h"
#include "foundation/worker_clock.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "graphics/platform_vector_targets.h"
#include "layout/drag_handle.h"
#include "layout/glyph_name_table.h"
#include "model/document_settings.h"
#include "platform/audio/fluid_sequencer_source.h"
#include "platform/audio/synth_settings.h"
#include "platform/desktop/glib_main_thread_invoker.h"
#include "platform/desktop/gtk_file_dialogs.h"
#include "platform/desktop/gtk_print_service.h"
#include "platform/desktop/gtk_system_clipboard.h"
#include "platform/desktop/input_field.h"
#include "platform/graphics/cairo_draw_surface.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/system_font_source.h"
#include "platform/net/curl_http_client.h"
#include "platform/registry/registry_store.h"

namespace vexnor {
namespace {

// The grey around the pages, where the window surface does not reach.
constexpr double kBackgroundGrey = 0.5;
// The window surface's size before the first layout, pixels.
constexpr float kInitialContentPixels = 10.0f;
constexpr char kRegistryFileName[] = "registry.reg";
constexpr char kSysfsRoot[] = "/sys";

// The registry's store file in the user data folder, with the connected displays imported.
std::shared_ptr<RegistryStore> startRegistry(const CommonUtil& state) {
  const std::optional<std::filesystem::path> folder = toPath(state.userDataDir);
  // A folder text that does not convert to a path gives a null store, and start-up goes on with
  // that.
  if (!folder) return nullptr;
  return RegistryStore::startProcess(*folder / kRegistryFileName, kSysfsRoot);
}

// The definition files are in the user data folder before anything reads them.
bool installUserFiles(const CommonUtil& state) {
  FileUtil::installUserFiles(state);
  // The value carries no result: it lets the call stand as a member initialiser of Parts, which
  // fixes when it runs.
  return true;
}

// How long the end of the program waits for the playback and timer threads.
constexpr std::chrono::milliseconds kWorkerEndBound{2000};

}  // namespace

// The declaration order is the construction order, and destruction runs in reverse. Many
// initialisers take references to members declared above them, so moving a member up can hand it
// an object that does not exist yet, and moving one down can let a user outlive what it uses.
struct Application::Parts {
  // ---- Services with no window ----
  GlibMainThreadInvoker mainThread;
  GtkFileDialogs dialogs;
  GtkSystemClipboard clipboard;
  GtkPrintService printService;
  // PDF, SVG and EMF pictures of the engine's export and print.
  PlatformVectorTargets vectorTargets;
  PanelLayoutStore layouts;
  CommonUtil state{nullptr};
  // Kept as a member for its place in the order: it needs state, and it must run before the store,
  // the glyph names and the settings below are built.
  const bool userFilesInstalled = installUserFiles(state);
  std::shared_ptr<RegistryStore> registryStore = startRegistry(state);

  // ---- Fonts and symbol names ----
  FontFolder fontFolder{FileUtil::getBaseDir()};
  // Reads the folder's path while being built, so fontFolder has to be declared first.
  SystemFontSource fontSource{toUtf8(fontFolder.path())};
  FontRegistry fonts{fontFolder, fontSource};
  GlyphNameTable glyphNames{state};

  // ---- The window's side, its workers and the engine ----
  WindowBridge bridge{fonts};
  // Shared by the request worker, which holds a reference to it, and paint(), which reads the user
  // name for the title.
  WebAccount account;
  CurlHttpClient http;
  RequestWorker requests{state, account, http, WebServiceSettings::load(state.userDataDir), bridge};
  TextEntryBox entryBox{mainThread};
  FluidSequencerSource sequencers{SynthSettings::fromEnvironment()};
  PlaybackThread playback{bridge, sequencers};
  GraphicsHub windowHub{fonts};
  DocumentSettings documentSettings{state};
  PanelItemTable itemTable{state};
  WindowPanel panel;
  RenderWorker overlay{bridge};
  SettingsStore settingsBoxes{state};
  StartupNotice startupNotice{overlay, bridge};
  TimerThread timer{startupNotice};
  EngineStatusOverlay engineStatus{overlay};
  // The bridge fills two of the engine's links. It is built before the engine, so it learns of the
  // engine only in link().
  ScoreEngine engine{state, documentSettings, fonts,
                     ScoreEngine::Links{&bridge, &bridge, &engineStatus, &itemTable.storedTexts()}};
  ScoreEngineInput engineInput{engine};
  KeyInputHandler keys{state,
                       KeyInputHandler::Links{&itemTable, &panel, &settingsBoxes, &overlay, &engineInput}};
  // The last link is the exit action: it ends the main loop by passing gtk_main_quit through
  // mainThread, so the controller need not be on the GTK thread when it quits.
  CommandController controller{CommandController::Links{
      bridge, state, engine, requests.queue(), entryBox, timer.queue(), overlay, layouts, playback, panel,
      settingsBoxes, itemTable, mainThread, [this] { mainThread.invoke([] { gtk_main_quit(); }); }}};
  PanelWebResultsHost webHost{controller};
  WebServiceResults webResults{state, requests, webHost, settingsBoxes,
                               [this](std::function<void()> work) { mainThread.invoke(std::move(work)); }};
  InputFieldHandler keyRoad{state, keys, bridge, engineInput, &controller};
  InputField inputField{keyRoad};
  TextEntryKeys entryKeys{entryBox, keys, bridge, engineInput, &controller};
  // The window's pointer, close and drop handlers.
  PointerEvents pointer{PointerEvents::Links{
      state, engine, overlay, itemTable, panel, layouts, settingsBoxes, controller, entryBox, timer.queue(),
      WorkerClock::system(), [this] { bridge.requestRepaint(false); }, [this] { entryBox.commit(0, 10); },
      [this] { gtk_widget_grab_focus(inputField.widget()); },
      [this](int button, float x) { bridge.recordPress(button, x); }}};
  WindowClose closer{overlay, controller, engine};
  WindowDrop dropTarget{controller, engine};
  // The frame the window shows, composed off-screen.
  DragHandle dragHandle{state};
  EngineFrameSources frameSources{engine, dragHandle, bridge, keys};
  FrameComposer composer{FrameParts{state, windowHub, itemTable, settingsBoxes, panel, overlay, layouts,
                                    entryBox, frameSources}};
  // The title last given to GTK, compared on each paint so that an unchanged title is not set
  // again.
  std::string shownTitle;

  // ---- The frame ----
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<WindowEventWiring> windowEvents;
  ContentSizeGate sizeGate;
  // False until startUp() has made the first layout and started the workers; layoutWindow() does
  // nothing before that.
  bool started = false;

  Parts();
  // Every worker thread has ended before any object goes.
  ~Parts();
  void link();
  void startUp(int dpi);
  void layoutWindow(int width, int height, bool force);
  // At the drawing area's current size.
  void layoutWindow(bool force);
  // The drawing area's size in device pixels.
  std::pair<int, int> contentSize() const;
  void paint(cairo_t* cr, int width, int height);
};

Application::Parts::Parts() {
  overlay.setShownTextWatcher(ShownTextLog::fromEnvironment());
  // The links come before the window because its hooks lead into paint() and layoutWindow(), which
  // use the linked objects.
  link();
  window = std::make_unique<MainWindow>(
      inputField.widget(), entryBox.widget(),
      MainWindow::Hooks{[this](cairo_t* cr, int w, int h) { paint(cr, w, h); },
                        [this](int w, int h) { layoutWindow(w, h, false); }, [this] { closer.closing(); }},
      toUtf8(FileUtil::getBaseDir() + texts::kWindowIconFile), toUtf8(texts::kInitialWindowTitle));
  // Made last, as it needs the finished window as well as the pointer and drop handlers.
  windowEvents = std::make_unique<WindowEventWiring>(*window, pointer, dropTarget);
}

Application::Parts::~Parts() {
  // May be a repeated call, since a termination request or a normal quit has usually run the
  // shutdown already; it has to bear that.
  controller.shutdown();
  // The shutdown posted every stop code; a thread in its last turn may still call the others.
  overlay.join();
  requests.join();
  // Timer and playback each get their own bound of 2000 ms, so the two waits together take at most
  // about 4 seconds. A missed bound is reported and the shutdown goes on.
  if (!timer.joinWithin(kWorkerEndBound)) diagnostics::report("the timer thread did not end in time");
  if (!playback.joinWithin(kWorkerEndBound)) diagnostics::report("the playback thread did not end in time");
  // Stopped after the waits for the other workers, because a thread in its last turn may still
  // call the engine.
  engine.stop(CommandController::kEngineStopBound);
  // The dialogs and the clipboard are members of Parts, so the global access must let go of them
  // before they are destroyed.
  DesktopAccess::install(nullptr, nullptr);
}

// Makes the connections that constructor arguments cannot, because the objects refer to each other
// or the later one did not exist yet. It runs before the worker start calls in startUp(), so no
// started worker sees a half-made link.
void Application::Parts::link() {
  DesktopAccess::install(&dialogs, &clipboard);
  state.fontFolder = &fontFolder;
  state.glyphNames = &glyphNames;
  documentSettings.attach();
  engine.backSurface().setVectorTargets(&vectorTargets);
  // A placeholder of 10 by 10 pixels, converted to millimetres because the hub is sized in them.
  // It gives the panel a sized surface to attach to until startUp() lays out the real size.
  windowHub.setSizeForState(state, UnitHelpers::pixelsToMm(state, kInitialContentPixels),
                            UnitHelpers::pixelsToMm(state, kInitialContentPixels));
  panel.attach(state, windowHub);
  panel.setTextEntryArea(&entryBox);
  panel.setFontText(texts::kTextFontSpec);
  panel.setDragHandle(&dragHandle);
  layouts.loadStyles(state);
  overlay.attachState(state);
  // The controller fills three of these links. The callbacks reach the window only through
  // mainThread, apart from the panel refresh, which is called on the window's thread already.
  bridge.connect(WindowBridge::Links{
      &engine, &controller, &controller, &controller, &overlay,
      [this] {
        mainThread.invoke([this] {
          // The window is made after link() returns, so a repaint asked for before then finds none
          // and is dropped.
          if (window) window->queueDraw();
        });
      },
      // The panels follow the score before a repaint, on this (the window's) thread.
      [this] {
        controller.refreshPanel();
        controller.refreshSettingsEntries();
        controller.refreshPanelValues();
      },
      [this](bool force) { mainThread.invoke([this, force] { layoutWindow(force); }); }, &keys, &entryKeys});
  // Keys typed in the entry box go to entryKeys, which in turn is given keyRoad, the handler
  // behind the window's own input field.
  entryBox.setKeyRoad(&entryKeys);
  entryKeys.setKeySet(&keyRoad);
  // Committing the bar runs as a command text through the controller, the same road as other
  // commands, instead of changing the score from the entry box.
  entryBox.setBarCommit(
      [this] { controller.runCommandText(KeyInputHandler::commandText(words::kCommitTextBar), 0); });
  controller.setCommandWindow(&bridge);
  controller.setWebResultSink(&webResults);
  controller.setWebService(&webResults, &requests);
  controller.setPrintService(&printService);
  // The engine prints through it; without it every print failed as if the printer had refused.
  engine.setPrintService(&printService);
  // The request worker is built before the controller, so it gets its way to post status texts
  // only here.
  requests.setStatusPoster([this](TextView text) { controller.postRenderRequest(text); });
}

// The order matters: the settings and the resolution are read first, then the page size and zoom
// are set, then the layout is made from them. The window must already have its allocation, or
// contentSize() gives a size that is not the real one.
void Application::Parts::startUp(int dpi) {
  StartupSettings::read(state, dpi);
  const auto [width, height] = contentSize();
  state.pageWidthMm = ScoreEngine::kDefaultPaperWidthMm;
  state.pageHeightMm = ScoreEngine::kDefaultPaperHeightMm;
  engine.initZoom();
  // The answer is ignored because the first layout is made in any case.
  sizeGate.pass(width, height, true);
  LayoutTargets targets{state, itemTable, panel, windowHub, overlay, engine, layouts};
  applyWindowLayout(WindowLayout::compute(width, height, state.dpi.load()), targets, true);
  // The boxes take their widths from the view's, which the layout has just set.
  settingsBoxes.load();
  // The workers start only now, so the layout above could work on the engine and the overlay
  // before their threads run.
  engine.start();
  overlay.start();
  requests.start();
  playback.start();
  // Shown once the overlay runs and before the timer starts, because the timer thread is what
  // takes the notice away.
  startupNotice.show();
  timer.start();
  // Set before the full-screen change, so that the new size it brings is laid out and not dropped.
  started = true;
  window->applyFullScreen(state.fullScreen.load() == 1);
  keys.loadBindings();
  window->queueDraw();
}

void Application::Parts::layoutWindow(int width, int height, bool force) {
  // Start-up makes the first layout; sizes before it only wait for it.
  if (!started || !sizeGate.pass(width, height, force)) return;
  // The targets are only references gathered for this call. The final false tells this layout
  // apart from the one in startUp(), which passes true.
  LayoutTargets targets{state, itemTable, panel, windowHub, overlay, engine, layouts};
  applyWindowLayout(WindowLayout::compute(width, height, state.dpi.load()), targets, false);
  window->applyFullScreen(state.fullScreen.load() == 1);
}

void Application::Parts::layoutWindow(bool force) {
  const auto [width, height] = contentSize();
  layoutWindow(width, height, force);
}

std::pair<int, int> Application::Parts::contentSize() const {
  GtkWidget* area = window->drawingArea();
  // GTK gives the allocation in logical pixels: an area of 800 by 600 at scale 2 comes out as 1600
  // by 1200 device pixels.
  const int scale = window->scaleFactor();
  return {gtk_widget_get_allocated_width(area) * scale, gtk_widget_get_allocated_height(area) * scale};
}

void Application::Parts::paint(cairo_t* cr, int width, int height) {
  // Lasts until the end of the function, so the bridge knows of the paint during the composing,
  // the drawing and the title update.
  const WindowBridge::PaintScope painting(bridge);
  composer.compose(width, height, bridge.viewMode());
  // Fetched after compose(), which may change the hub's image; it can be null, and then only the
  // grey is painted.
  const RasterImage* frame = windowHub.image();
  // The surface is sized in millimetres and may come out a pixel short of the area.
  if (frame == nullptr || frame->width() < width || frame->height() < height) {
    cairo_set_source_rgb(cr, kBackgroundGrey, kBackgroundGrey, kBackgroundGrey);
    cairo_paint(cr);
  }
  if (frame != nullptr) {
    cairo_set_source_surface(cr, frame->cairoSurface(), 0, 0);
    cairo_paint(cr);
  }
  // Worked out anew on every paint, so a change of document, modified state or account shows in
  // the title with the next repaint.
  const std::string title =
      toUtf8(WindowTitle::compose(state.documentPath.get(), engine.isModified(), account.userName.get()));
  if (title != shownTitle) gtk_window_set_title(window->window(), title.c_str());
  shownTitle = title;
}

Application::Application() {
  // Must come before Parts is built, because its members already include a CommonUtil.
  CommonUtil::initStatics();
  parts_ = std::make_unique<Parts>();
}

Application::~Application() = default;

void Application::start(const std::string& argument) {
  parts_->window->show();
  // The first allocation, so that start-up lays out the real size.
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  parts_->startUp(DisplayResolution::measure());
  // Comes after startUp() because the argument is posted to the engine or the request worker,
  // which are running by then.
  CommandLineArgument::apply(CommandLineArgument::read(argument), parts_->engine, parts_->requests);
}

void Application::run() {
  // A termination request ends the program as the controller's shutdown does.
  const guint signalSource = g_unix_signal_add(
      SIGTERM,
      [](void* parts) -> gboolean {
        // GLib calls this from the main loop and not inside the signal handler, so ordinary code
        // may run here. Continuing keeps the source alive, so its id is still valid for the
        // removal after the loop.
        static_cast<Parts*>(parts)->controller.shutdown();
        return G_SOURCE_CONTINUE;
      },
      parts_.get());
  gtk_main();
  g_source_remove(signalSource);
}

}  // namespace vexnor

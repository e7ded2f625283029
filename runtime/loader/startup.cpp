// Start-up (RuntimeInit and the plug-in list), the run of the application
// (RuntimeRun) and ApplicationQuit.
#include "loader/startup.h"

#include <cstdio>
#include <cstdlib>

#include "core/application_class.h"
#include "core/application_state.h"
#include "core/class_members.h"
#include "core/class_table.h"
#include "core/events.h"
#include "core/exceptions.h"
#include "core/exit_list.h"
#include "core/runtime_classes.h"
#include "core/startup_hooks.h"
#include "core/unwinder.h"
#include "core/app_info.h"
#include "loader/deferred_imports.h"
#include "core/loaded_image.h"
#include "platform/load_alert.h"

namespace qx::startup {
namespace {

// Set by Win32InstallPlugins, which has to run before RuntimeInit hands this list to the plug-in
// hook.
const uint8_t* gPluginHead = nullptr;
// Stays -1 when no application class is found, and createApplicationObject then uses the runtime's
// own Application class.
int32_t gAppClassIndex = -1;

// The loaded image's code carries the records the unwinder reads; its data
// block bounds every class record.
qx::class_table::DataRange registerImage() {
  const qx::image::LoadedImage& image = qx::image::loaded();
  // With no image loaded the range is empty, which readProjectItems takes as admitting every
  // address.
  if (!image.code || !image.data) return {};
  qx::unwind::addCodeRange(image.code, image.codeLength);
  return {image.data, image.data + image.dataLength};
}

void buildClassTable(const uint32_t* projectTable) {
  qx::class_table::DataRange range = registerImage();
  qx::class_table::BuildResult r = qx::class_table::build(projectTable, range);
  // rejectImage never returns, so the end of the class table is read only after a successful
  // build.
  if (!r.ok) rejectImage(r.message);
  gAppClassIndex = qx::class_table::findApplicationClass();
  readProjectItems(r.after, range);
}

void createApplicationObject() {
  QxClass* c = gAppClassIndex >= 0 ? qx::class_table::get(gAppClassIndex)
                                   : qx::runtime_classes::get(qx::runtime_classes::Id::Application);
  qx::application::setAppObject(qx::objects::create(c), gAppClassIndex);
}

void mdiFrame() {
  const qx::appinfo::Info& info = qx::appinfo::info();
  // Reads the settings that readProjectItems filled in, so it has to follow buildClassTable.
  if (info.mdi) qx::hooks::createMdiFrame(info.mdiCaption, 640, 480);
}

}  // namespace

const uint8_t* pluginListHead() { return gPluginHead; }

void rejectImage(const char* text) {
  qx::platform::showLoadFailure(text);
  // _Exit flushes nothing, so every output stream is flushed first.
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace qx::startup

using namespace qx::startup;

extern "C" void Win32InstallPlugins(const uint8_t* firstNode) { gPluginHead = firstNode; }

extern "C" void RuntimeInit(const uint32_t* projectTable) {
  qx::hooks::registerWindowClasses();
  // (Nothing to initialise for OLE on this platform.)
  qx::runtime_classes::buildAll();
  // Plug-ins are installed only after the runtime classes exist.
  if (qx::hooks::installPlugins) qx::hooks::installPlugins(gPluginHead);
  // The member lookup has to be in place before deferred imports are resolved, and those are
  // resolved before the class table is built.
  qx::loader::setMemberLookup(qx::members::find);
  qx::loader::resolveDeferredImports();
  buildClassTable(projectTable);
  mdiFrame();
  createApplicationObject();
  // The Open event is raised only after the application object exists.
  qx::events::raise(qx::application::appObject(), qx::application::event(qx::application::Event::Open), 0);
}

extern "C" void RuntimeRun() {
  if (qx::hooks::runEventLoop) {
    qx::hooks::runEventLoop();
    // Native windows are destroyed only when the event loop hook has run.
    if (qx::hooks::destroyNativeWindows) qx::hooks::destroyNativeWindows();
  }
  if (qx::hooks::releaseMovieLibrary) qx::hooks::releaseMovieLibrary();
  qx::exitlist::teardown();
}

extern "C" void ApplicationQuit() {
  // When quitCheck refuses, the call returns without raising anything.
  if (!qx::application::quitCheck()) return;
  qx::exceptions::raiseNew("EndException");
}

extern "C" QxObject* getAppObject() {
  QxObject* app = qx::application::appObject();
  // The caller receives a retained reference.
  qx::objects::retain(app);
  return app;
}

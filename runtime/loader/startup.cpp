// Start-up (RuntimeInit and the plug-in list), the run of the application
// (RuntimeRun) and the quit paths.
#include "loader/startup.h"

#include <cstdio>
#include <cstdlib>

#include "core/application_class.h"
#include "core/class_members.h"
#include "core/class_table.h"
#include "core/events.h"
#include "core/exceptions.h"
#include "core/exit_list.h"
#include "core/runtime_classes.h"
#include "core/unwinder.h"
#include "loader/app_info.h"
#include "loader/deferred_imports.h"
#include "loader/loaded_image.h"
#include "loader/startup_hooks.h"
#include "platform/load_alert.h"

namespace qx::startup {
namespace {

const uint8_t* gPluginHead = nullptr;
QxObject* gAppObject = nullptr;
int32_t gAppClassIndex = -1;
bool gQuitFlag = false;
bool gQuitUnderWay = false;

// The loaded image's code carries the records the unwinder reads; its data
// block bounds every class record.
qx::ctab::DataRange registerImage() {
  const qx::image::LoadedImage& image = qx::image::loaded();
  if (!image.code || !image.data) return {};
  qx::unwind::addCodeRange(image.code, image.codeLength);
  return {image.data, image.data + image.dataLength};
}

void buildClassTable(const uint32_t* projectTable) {
  qx::ctab::DataRange range = registerImage();
  qx::ctab::BuildResult r = qx::ctab::build(projectTable, range);
  if (!r.ok) rejectImage(r.message);
  gAppClassIndex = qx::ctab::findApplicationClass();
  readProjectItems(r.after, range);
}

void createApplicationObject() {
  QxClass* c = gAppClassIndex >= 0 ? qx::ctab::get(gAppClassIndex)
                                   : qx::rtc::get(qx::rtc::Id::Application);
  gAppObject = qx::obj::create(c);
}

void mdiFrame() {
  const qx::appinfo::Info& info = qx::appinfo::info();
  if (info.mdi && qx::hooks::createMdiFrame) qx::hooks::createMdiFrame(info.mdiCaption, 640, 480);
}

}  // namespace

bool quitFlag() { return gQuitFlag; }
void setQuitFlag() { gQuitFlag = true; }
QxObject* appObject() { return gAppObject; }
int32_t applicationClassIndex() { return gAppClassIndex; }
const uint8_t* pluginListHead() { return gPluginHead; }

bool quitCheck() {
  if (gQuitUnderWay) return false;
  gQuitUnderWay = true;
  if (qx::hooks::windowsAgreeToClose && !qx::hooks::windowsAgreeToClose()) {
    gQuitUnderWay = false;
    return false;
  }
  qx::ev::raise(gAppObject, qx::app::event(qx::app::Event::Close), 0);
  if (qx::hooks::closeAllWindows) qx::hooks::closeAllWindows();
  gQuitUnderWay = false;
  return true;
}

void rejectImage(const char* text) {
  qx::platform::showLoadFailure(text);
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace qx::startup

using namespace qx::startup;

extern "C" void Win32InstallPlugins(const uint8_t* firstNode) { gPluginHead = firstNode; }

extern "C" void RuntimeInit(const uint32_t* projectTable) {
  if (qx::hooks::registerWindowClasses) qx::hooks::registerWindowClasses();
  // (Nothing to initialise for OLE on this platform.)
  qx::rtc::buildAll();
  if (qx::hooks::installPlugins) qx::hooks::installPlugins(gPluginHead);
  qx::loader::setMemberLookup(qx::members::find);
  qx::loader::resolveDeferredImports();
  buildClassTable(projectTable);
  mdiFrame();
  createApplicationObject();
  qx::ev::raise(gAppObject, qx::app::event(qx::app::Event::Open), 0);
}

extern "C" void RuntimeRun() {
  if (qx::hooks::runEventLoop) {
    qx::hooks::runEventLoop();
    if (qx::hooks::destroyNativeWindows) qx::hooks::destroyNativeWindows();
  }
  if (qx::hooks::releaseMovieLibrary) qx::hooks::releaseMovieLibrary();
  qx::exitlist::teardown();
}

extern "C" void ApplicationQuit() {
  if (!quitCheck()) return;
  qx::exc::raiseNew("EndException");
}

extern "C" QxObject* getAppObject() {
  qx::obj::retain(gAppObject);
  return gAppObject;
}

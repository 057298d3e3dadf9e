// The open and close protocol that every key operation goes through.
#include "platform/registry/registry_path.h"
#include "platform/registry/registry_store.h"
#include "registry/reg_key.h"
#include "registry/reg_native.h"

namespace vexnor {
namespace {

// A status for a call that claims success but hands back no handle.
int statusOf(std::int64_t status, RegistryHandle handle) {
  // Success with handle 0 would let a caller go on with no key, so that pair turns into
  // kOutOfMemory. A failing status passes through unchanged, whatever the handle is.
  if (status == regstatus::kSuccess && handle == 0) return regstatus::kOutOfMemory;
  return static_cast<int>(status);
}

}  // namespace

// Follows a link at the end of the path to its target. openExisting opens the link itself.
RegKey::OpenResult RegKey::open(int access, RegHandleList& list) {
  return openPath(relativePath_, access, list, false);
}

RegKey::OpenResult RegKey::openExisting(int access, RegHandleList& list) {
  return openPath(relativePath_, access, list, true);
}

// Walks the path in batches of components, each opened below the handle before it. Success returns
// the last handle and failure returns handle 0, with the reason in the last error. Both carry the
// list position from which the caller closes.
RegKey::OpenResult RegKey::openPath(TextView relativePath, int access, RegHandleList& list, bool lastAsLink) {
  const OpenResult failed{list.beginOpen(), 0};
  const std::int64_t position = failed.position;
  access |= viewFlags_;

  RegistryHandle start = rootHandle_;
  if (remoteComputer_) {
    // The store hands back the predefined root itself, which needs no closing.
    const RegHandlePair connected = RegNative::connectRegistry(*remoteComputer_, rootHandle_);
    setLastError(statusOf(connected.status, connected.handle));
    if (getLastError() != regstatus::kSuccess) return failed;
    start = connected.handle;
  }

  const std::vector<Text> parts = RegistryPath::components(relativePath);
  const std::size_t step = static_cast<std::size_t>(reglimit::kMaxPathComponents);
  for (std::size_t first = 0; first < parts.size(); first += step) {
    Text subpath;
    for (std::size_t i = first; i < parts.size() && i < first + step; ++i) subpath += parts[i] + u'\\';
    const bool last = first + step >= parts.size();

    RegHandlePair opened;
    if (last && lastAsLink) {
      // The create below would make every missing key on its way: the keys
      // above the last one must be there already.
      const std::size_t lastStart = subpath.rfind(u'\\', subpath.size() - 2);
      // The search skips the closing backslash. In "a\b\" it starts at index 2 and finds index 1,
      // so "a\" is checked first. A lone "a\" finds nothing and needs no check, because its parent
      // is already open as start.
      if (lastStart != Text::npos) {
        const RegHandlePair above = RegNative::openKey(start, subpath.substr(0, lastStart + 1), viewFlags_);
        if (above.handle != 0) RegNative::closeKey(above.handle);
        setLastError(statusOf(above.status, above.handle));
        if (getLastError() != regstatus::kSuccess) {
          list.closeFrom(position);
          return failed;
        }
      }
      const RegCreateTriple made = RegNative::createKey(
          start, subpath, static_cast<int>(regoption::kOpenLink | regoption::kVolatile), access, 0);
      if (made.status == regstatus::kSuccess && made.disposition == regdisposition::kCreatedNew) {
        // Opening made the key: it was not there.
        RegNative::closeKey(made.handle);
        RegNative::deleteKey(start, subpath);
        setLastError(regstatus::kFileNotFound);
        list.closeFrom(position);
        return failed;
      }
      opened = {made.status, made.handle};
    } else {
      opened = RegNative::openKey(start, subpath, access);
    }

    setLastError(statusOf(opened.status, opened.handle));
    if (getLastError() != regstatus::kSuccess) {
      // A failing status can still come with a handle. It is not in the list yet, so closeFrom
      // would miss it.
      if (opened.handle != 0) RegNative::closeKey(opened.handle);
      list.closeFrom(position);
      return failed;
    }
    list.record(position, opened.handle);
    start = opened.handle;
  }
  // With no components the loop never runs, and an error from an earlier call would survive. A
  // remote key already has the status of its connect here.
  if (parts.empty() && !remoteComputer_) setLastError(regstatus::kSuccess);
  // For an empty path this is the root handle itself. It was never recorded in the list, so
  // closing from the position leaves it alone.
  return {position, start};
}

int RegKey::closeFrom(std::int64_t position, RegHandleList& list) { return list.closeFrom(position); }

// Opens the whole path in one call and records the handle in no list. The caller owns it and gives
// it back through closeHandle, and 0 means failure.
RegistryHandle RegKey::openSingle(int access) {
  RegistryHandle start = rootHandle_;
  if (remoteComputer_) {
    const RegHandlePair connected = RegNative::connectRegistry(*remoteComputer_, rootHandle_);
    setLastError(statusOf(connected.status, connected.handle));
    if (getLastError() != regstatus::kSuccess) return 0;
    start = connected.handle;
  }
  const int mask = relativePath_.empty() ? access : access | viewFlags_;
  const RegHandlePair opened = RegNative::openKey(start, relativePath_, mask);
  setLastError(statusOf(opened.status, opened.handle));
  if (getLastError() != regstatus::kSuccess) {
    if (opened.handle != 0) RegNative::closeKey(opened.handle);
    return 0;
  }
  return opened.handle;
}

int RegKey::closeHandle(RegistryHandle handle) { return RegNative::closeKey(handle); }

}  // namespace vexnor

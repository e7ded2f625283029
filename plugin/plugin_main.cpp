// The plug-in's one export: keeps the resolver, declares version 4 and
// registers the eight controls.
#include "controls.h"

extern "C" __attribute__((visibility("default"))) void ZOLTPluginMain(qx::plugin_abi::Resolver resolver) {
  using namespace mavrol;
  setResolver(resolver);
  host::registerVersion(4);
  ControlDefinition* (*const all[])() = {
      bevelButtonDefinition,  chasingArrowsDefinition,        littleArrowsDefinition, placardDefinition,
      separatorDefinition,    popupArrowDefinition,           disclosureTriangleDefinition, imageWellDefinition,
  };
  for (auto definition : all) host::registerControl(definition());
}

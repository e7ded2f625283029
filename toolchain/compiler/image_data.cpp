// Writes the data block: header words, class records, project table and
// items, plug-in list and global variables.
#include "compiler/image_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "compiler/codegen.h"
#include "compiler/line_marks.h"
#include "compiler/window_definition.h"
#include "runtime/core/compact_integer.h"

namespace qx::lang {

namespace {

std::string bytesLines(const std::vector<uint8_t>& b) {
  std::string s;
  for (size_t i = 0; i < b.size(); i++) {
    s += (i % 16 == 0) ? (i ? "\n\t.byte " : "\t.byte ") : ",";
    s += std::to_string(b[i]);
  }
  return b.empty() ? "" : s + "\n";
}

void u32be(std::vector<uint8_t>& out, uint32_t v) {
  for (int k = 3; k >= 0; k--) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

std::string nameRef(AsmOut& out, const std::string& name) {
  std::string l = out.stringConst(name);
  return l.empty() ? "0" : l;
}

void externalRecord(const ClassInfo& c, AsmOut& out) {
  out.data += c.label + ":\n\t.long 1, " + nameRef(out, c.name) + "\n";
}

using InterfaceLists = std::map<const ClassInfo*, std::vector<const ClassInfo*>>;

// Every interface of the class and of its own superclasses, the class's
// first. The lists of the classes above are kept in `known`, so that a
// chain of classes is walked once in all.
const std::vector<const ClassInfo*>& chainInterfaces(const ClassInfo& c, InterfaceLists& known) {
  std::vector<const ClassInfo*> path;
  const ClassInfo* k = &c;
  for (; k && !k->external && !known.count(k); k = k->super) path.push_back(k);
  static const std::vector<const ClassInfo*> none;
  for (auto p = path.rbegin(); p != path.rend(); ++p) {
    const std::vector<const ClassInfo*>& above = (*p)->super && known.count((*p)->super) ? known[(*p)->super] : none;
    std::vector<const ClassInfo*> list;
    for (const ClassInfo* i : (*p)->interfaces)
      if (std::find(list.begin(), list.end(), i) == list.end()) list.push_back(i);
    for (const ClassInfo* i : above)
      if (std::find(list.begin(), list.end(), i) == list.end()) list.push_back(i);
    known[*p] = std::move(list);
  }
  return known[&c];
}

void ownRecord(const ClassInfo& c, AsmOut& out, InterfaceLists& interfaces) {
  std::string& d = out.data;
  d += c.label + ":\n";
  // Size 0: as large as the superclass once the plug-ins have registered.
  d += "\t.long 0, " + std::to_string(c.sizeAtStartup ? 0 : c.instanceSize) + ", " + (c.anonymous ? std::string("0") : nameRef(out, c.name)) + "\n";
  d += "\t.long " + (c.super ? std::to_string(c.super->index) : std::string("0xFFFFFFFF")) + "\n";
  if (!c.isInterface && needsHooks(c)) d += "\t.long 1, " + ctorHookLabel(c) + ", " + dtorHookLabel(c) + "\n";
  else d += "\t.long 0\n";
  d += std::string("\t.long ") + (c.isInterface ? "1" : "0") + "\n";
  // Every interface of the class and of its own superclasses: the runtime
  // dispatches through the first class on the chain that lists one, so a
  // subclass that overrides an interface's method must list it too.
  const std::vector<const ClassInfo*>& ifaces = chainInterfaces(c, interfaces);
  d += "\t.long " + std::to_string(ifaces.size());
  for (const ClassInfo* i : ifaces) d += ", " + std::to_string(i->index);
  d += "\n\t.long " + std::to_string(c.recordFirst.size() + c.methods.size()) + "\n";
  for (const Func* m : c.recordFirst) d += "\t.long " + nameRef(out, m->name) + ", " + m->label + "\n";
  for (const Func* m : c.methods)
    d += c.isInterface ? "\t.long " + nameRef(out, m->name) + "\n" : "\t.long " + nameRef(out, m->name) + ", " + m->label + "\n";
  d += "\t.long " + std::to_string(c.handlers.size()) + "\n";
  for (const Func* h : c.handlers) d += "\t.long " + nameRef(out, h->name) + ", " + h->label + ", 0\n";
  d += "\t.long 0\n";  // named values
  size_t v = c.vtable.empty() ? 1 : c.vtable.size();
  d += "\t.long " + std::to_string(v) + "\n";
  if (c.vtable.empty()) d += "\t.long 0\n";
  for (const Func* f : c.vtable) d += "\t.long " + (f ? f->label : std::string("0")) + "\n";  // 0: an event nobody handles
}

void globals(Unit& unit, AsmOut& out) {
  for (const Var* g : unit.globals) {
    out.data += "\t.balign 4\n" + g->label + ":\n";
    if (g->type.isFloat()) {
      double dv = g->hasInit ? g->initFloat : 0.0;
      if (g->type.is(TypeKind::Single)) {
        float fv = static_cast<float>(dv);
        uint32_t bits;
        std::memcpy(&bits, &fv, 4);
        out.data += "\t.long " + std::to_string(bits) + "\n";
      } else {
        uint64_t bits;
        std::memcpy(&bits, &dv, 8);
        out.data += "\t.long " + std::to_string(bits & 0xFFFFFFFFu) + ", " + std::to_string(bits >> 32) + "\n";
      }
    } else if (g->type.is(TypeKind::String)) {
      // The variable owns a reference to its value, and a constant's one
      // reference belongs to the image: an initial value gets a record of
      // its own, over the constant's text, with a count of 2, so that
      // replacing the value never frees the constant.
      std::string init = g->hasInit ? nameRef(out, g->initString) : "0";
      if (init == "0") {
        out.data += "\t.long 0\n";
      } else {
        std::string len = std::to_string(g->initString.size());
        out.data += "\t.long " + g->label + "_value\n" + g->label + "_value:\n\t.long 2, " + init + "_text, " + len +
                    ", " + len + "\n";
      }
    } else {
      out.data += "\t.long " + std::to_string(static_cast<int32_t>(g->hasInit ? g->initInt : 0)) + "\n";
    }
  }
}

void plugins(const ProjectData& p, AsmOut& out) {
  for (size_t i = 0; i < p.plugins.size(); i++) {
    const auto& pl = p.plugins[i];
    std::string next = i + 1 < p.plugins.size() ? "qx_plugin_" + std::to_string(i + 1) : "0";
    size_t n = pl.fileName.size();
    std::vector<uint8_t> rest{static_cast<uint8_t>(n)};
    rest.insert(rest.end(), pl.fileName.begin(), pl.fileName.end());
    rest.insert(rest.end(), pl.bytes.begin(), pl.bytes.end());
    out.data += "\t.balign 4\n" + std::string(i == 0 ? "qx_plugins:\n" : "") + "qx_plugin_" + std::to_string(i) + ":\n";
    // next node, S = size after the S word (reserved word + name + library), reserved 0
    out.data += "\t.long " + next + ", " + std::to_string(4 + rest.size()) + ", 0\n" + bytesLines(rest);
  }
}

}  // namespace

void appendCompact(std::vector<uint8_t>& out, int32_t v) { qx::compact::append(out, v); }

void appendCounted(std::vector<uint8_t>& out, const std::string& s) {
  appendCompact(out, static_cast<int32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

std::vector<uint8_t> applicationInfoStream(const ProjectData& p) {
  std::vector<uint8_t> s;
  s.push_back(p.flag);
  u32be(s, 0);
  u32be(s, p.charsetRegion);
  appendCompact(s, static_cast<int32_t>(p.fileTypes.size()));
  for (const auto& f : p.fileTypes) {
    appendCounted(s, f.name);
    appendCounted(s, f.creator);
    appendCounted(s, f.type);
    appendCounted(s, f.extensions);
  }
  appendCompact(s, static_cast<int32_t>(p.messages.size()));
  for (const auto& m : p.messages) appendCounted(s, m);
  s.push_back(p.mdi ? 1 : 0);
  appendCounted(s, p.mdiCaption);
  return s;
}

// Items 1, 2, ...: the pictures, the sounds, the cursors, the databases, the movies (then the menu bar
// and the application information, which have no names).
std::vector<std::pair<std::string, int32_t>> projectItemNames(const ProjectData& p) {
  std::vector<std::pair<std::string, int32_t>> names;
  int32_t number = 0;
  auto add = [&](const auto& items) {
    for (const auto& item : items) {
      number++;
      if (!item.name.empty()) names.push_back({item.name, number});
    }
  };
  add(p.pictures);
  add(p.sounds);
  add(p.cursors);
  add(p.databases);
  add(p.movies);
  return names;
}

// Resources 1, 2, ...: the sounds, then the cursors, then the movies.
std::vector<uint8_t> resourceTable(const ProjectData& p) {
  std::vector<const std::vector<uint8_t>*> all;
  for (const auto& s : p.sounds) all.push_back(&s.data);
  for (const auto& c : p.cursors) all.push_back(&c.data);
  for (const auto& m : p.movies) all.push_back(&m.data);
  std::vector<uint8_t> table;
  if (all.empty()) return table;
  u32be(table, static_cast<uint32_t>(all.size()));
  uint32_t offset = 0;
  for (const auto* r : all) {
    u32be(table, offset);
    offset += static_cast<uint32_t>(r->size());
  }
  for (const auto* r : all) table.insert(table.end(), r->begin(), r->end());
  return table;
}

void emitImageData(Unit& unit, const ProjectData& project, AsmOut& out) {
  std::string& d = out.data;
  d += "\t.globl qx_project_table\n";
  d += "qx_project_table:\n\t.long " + std::to_string(unit.classes.size()) + "\n";
  for (const ClassInfo* c : unit.classes) d += "\t.long " + c->label + "\n";
  bool lineTable = out.lines && !out.lines->empty();  // the last item: it shifts no item's number
  size_t items = project.pictures.size() + project.sounds.size() + project.cursors.size() +
                 project.databases.size() + project.movies.size() + (project.menuBar.empty() ? 0 : 1) + 1 +
                 (lineTable ? 1 : 0);
  d += "\t.long " + std::to_string(items) + "\n";
  for (size_t i = 0; i < items; i++) d += "\t.long qx_item_" + std::to_string(i) + "\n";
  size_t k = 0;
  for (const auto& pic : project.pictures) {
    d += "\t.balign 4\nqx_item_" + std::to_string(k++) + ":\n\t.long 1, " + std::to_string(pic.transparent) + "\n" +
         bytesLines(pic.data);
  }
  for (size_t i = 0; i < project.sounds.size(); i++)  // the value is the sound's resource number
    d += "\t.balign 4\nqx_item_" + std::to_string(k++) + ":\n\t.long 6, " + std::to_string(i + 1) + "\n";
  for (size_t i = 0; i < project.cursors.size(); i++)  // the cursor's resource number, after the sounds'
    d += "\t.balign 4\nqx_item_" + std::to_string(k++) + ":\n\t.long 9, " +
         std::to_string(project.sounds.size() + i + 1) + "\n";
  for (size_t i = 0; i < project.databases.size(); i++) {  // the path's length and bytes; values A and B are 0
    const std::string& path = project.databases[i].path;
    std::string text = "qx_database_path_" + std::to_string(i);
    d += "\t.balign 4\nqx_item_" + std::to_string(k++) + ":\n\t.long 10, " + std::to_string(path.size()) + ", " + text +
         ", 0, 0\n" + text + ":\n" + bytesLines(std::vector<uint8_t>(path.begin(), path.end()));
  }
  for (size_t i = 0; i < project.movies.size(); i++)  // the movie's resource number, after the cursors'
    d += "\t.balign 4\nqx_item_" + std::to_string(k++) + ":\n\t.long 3, " +
         std::to_string(project.sounds.size() + project.cursors.size() + i + 1) + "\n";
  if (!project.menuBar.empty())
    d += "\t.balign 4\nqx_item_" + std::to_string(k++) + ":\n\t.long 2, " + std::to_string(project.menuBar.size()) + "\n" +
         bytesLines(project.menuBar);
  std::vector<uint8_t> info = applicationInfoStream(project);
  d += "\t.balign 4\nqx_item_" + std::to_string(k++) + ":\n\t.long 4, 0, " + std::to_string(info.size()) + "\n" +
       bytesLines(info);
  if (lineTable) d += out.lines->item("qx_item_" + std::to_string(k++), out);
  d += "\t.balign 4\n";
  InterfaceLists interfaces;
  for (const ClassInfo* c : unit.classes) {
    if (c->external) externalRecord(*c, out);
    else ownRecord(*c, out, interfaces);
  }
  plugins(project, out);
  globals(unit, out);
  for (const ClassInfo* w : unit.windows) {
    std::vector<uint8_t> def = encodeWindowDefinition(windowDefinitionOf(*w));
    d += "\t.balign 4\n" + windowGlobalLabel(*w) + ":\n\t.long 0\n";
    d += windowDefinitionLabel(*w) + ":\n\t.long " + std::to_string(def.size()) + "\n" + bytesLines(def);
  }
}

}  // namespace qx::lang

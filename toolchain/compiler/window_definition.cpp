// Encoding and decoding of window definitions.
#include "compiler/window_definition.h"

#include "compiler/ast.h"
#include "compiler/image_data.h"
#include "runtime/core/compact_integer.h"

namespace qx::lang {

namespace {

// Writes each key, then its value, as counted texts. The caller writes the pair count first.
void pairs(std::vector<uint8_t>& out, const WindowDefinition::Pairs& p) {
  for (const auto& [k, v] : p) {
    appendCounted(out, k);
    appendCounted(out, v);
  }
}

// A cursor over a byte vector held by reference, so the vector must outlive the Reader. Every read
// continues from `at_`, and the caller has to read fields in the order they were written.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& b) : b_(b) {}
  bool compact(int32_t& v) { return qx::compact::read(b_.data(), b_.size(), &at_, &v); }
  bool counted(std::string& s) {
    int32_t n;
    if (!compact(n)) return false;
    s.clear();
    // A count of zero or less yields an empty string and consumes nothing past the count itself.
    if (n < 1) return true;
    // Checks the remaining byte count first, so a count longer than the rest of the block fails
    // instead of reading past the end.
    if (b_.size() - at_ < static_cast<size_t>(n)) return false;
    s.assign(b_.begin() + at_, b_.begin() + at_ + n);
    at_ += n;
    return true;
  }
  // Stops at the first failed read. Pairs already read stay in `out`.
  bool pairs(int32_t n, WindowDefinition::Pairs& out) {
    for (int32_t i = 0; i < n; i++) {
      std::string k, v;
      if (!counted(k) || !counted(v)) return false;
      out.push_back({k, v});
    }
    return true;
  }

 private:
  const std::vector<uint8_t>& b_;
  size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> encodeWindowDefinition(const WindowDefinition& w) {
  std::vector<uint8_t> out;
  // The property count comes before the class index, while the pairs themselves follow it. The
  // decoder reads in exactly this order.
  appendCompact(out, static_cast<int32_t>(w.properties.size()));
  appendCompact(out, w.classIndex);
  pairs(out, w.properties);
  appendCompact(out, static_cast<int32_t>(w.controls.size()));
  for (const auto& c : w.controls) {
    appendCompact(out, c.classIndex);
    appendCompact(out, static_cast<int32_t>(c.properties.size()));
    pairs(out, c.properties);
  }
  appendCompact(out, static_cast<int32_t>(w.bindings.size()));
  for (const auto& b : w.bindings) {
    appendCompact(out, b.source);
    appendCounted(out, b.sourcePart);
    appendCompact(out, b.target);
    appendCounted(out, b.targetPart);
    appendCompact(out, b.classIndex);
    // Every binding ends with two empty counted texts, so each binding occupies the same fields
    // the decoder expects.
    appendCounted(out, "");  // two texts the runtime reads past
    appendCounted(out, "");
  }
  return out;
}

bool decodeWindowDefinition(const std::vector<uint8_t>& bytes, WindowDefinition& out) {
  Reader r(bytes);
  int32_t p, c;
  // Resets `out` before reading. A failure part way leaves whatever was decoded up to that point.
  out = {};
  // The short-circuit order matches the encoder: property count, class index, property pairs, then
  // control count.
  if (!r.compact(p) || !r.compact(out.classIndex) || !r.pairs(p, out.properties) || !r.compact(c)) return false;
  for (int32_t i = 0; i < c; i++) {
    WindowDefinition::Control ctl;
    int32_t q;
    if (!r.compact(ctl.classIndex) || !r.compact(q) || !r.pairs(q, ctl.properties)) return false;
    out.controls.push_back(std::move(ctl));
  }
  int32_t b;
  if (!r.compact(b)) return false;
  for (int32_t i = 0; i < b; i++) {
    WindowDefinition::Binding bd;
    // The two trailing texts of a binding are read into a scratch string and dropped.
    std::string unused;
    if (!r.compact(bd.source) || !r.counted(bd.sourcePart) || !r.compact(bd.target) || !r.counted(bd.targetPart) ||
        !r.compact(bd.classIndex) || !r.counted(unused) || !r.counted(unused))
      return false;
    out.bindings.push_back(std::move(bd));
  }
  return true;
}

// Needs `window.decl` set. The window's Name comes first, then its settings. Each control gets
// Name and its Index as decimal text before its own settings. Controls without a resolved class,
// and bindings without a binder class, are left out.
WindowDefinition windowDefinitionOf(const ClassInfo& window) {
  WindowDefinition w;
  w.classIndex = window.index;
  w.properties.push_back({"Name", window.name});
  for (const PropertySetting& s : window.decl->settings) w.properties.push_back({s.key, s.text});
  for (const ControlDecl& c : window.decl->controls) {
    if (!c.cls) continue;
    WindowDefinition::Control ctl;
    ctl.classIndex = c.cls->index;
    ctl.properties.push_back({"Name", c.name});
    ctl.properties.push_back({"Index", std::to_string(c.index)});
    for (const PropertySetting& s : c.settings) ctl.properties.push_back({s.key, s.text});
    w.controls.push_back(std::move(ctl));
  }
  for (const BindingDecl& b : window.decl->bindings)
    if (b.binderClass)
      w.bindings.push_back({b.sourceOrdinal, b.sourcePart, b.targetOrdinal, b.targetPart, b.binderClass->index});
  return w;
}

}  // namespace qx::lang

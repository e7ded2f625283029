// The received-bytes record and the send queue of a connection.
#include "comm/socket_buffers.h"

#include <algorithm>
#include <cstring>

namespace qx::comm {
namespace {

// Writes smaller than this are gathered into one record of the queue.
constexpr int32_t kGatherBelow = 16 * 1024;
// The largest receive record kept empty between passes.
constexpr int32_t kKeepAtMost = 64 * 1024;

uint8_t* textOf(QxString* s) { return s->buffer + 1; }

}  // namespace

// ---- received bytes ----

int32_t ReceivedBytes::capacity() const { return record_ ? static_cast<int32_t>(record_->bufferSize) - 2 : 0; }

void ReceivedBytes::compact() {
  if (offset_ == 0) return;
  std::memmove(textOf(record_), textOf(record_) + offset_, static_cast<size_t>(size()));
  used_ -= offset_;
  offset_ = 0;
}

void ReceivedBytes::settle() {
  record_->length = used_;
  record_->buffer[0] = static_cast<uint8_t>(std::min(used_, 255));
  record_->buffer[used_ + 1] = 0;
}

uint8_t* ReceivedBytes::room(int32_t n) {
  if (!record_) {
    record_ = qx::strings::make(nullptr, n);
    used_ = offset_ = 0;
  } else if (used_ + n > capacity()) {
    compact();
    if (used_ + n > capacity()) {
      // Doubling keeps a long run of receives linear in the bytes taken.
      QxString* bigger = qx::strings::make(nullptr, std::max(capacity() * 2, used_ + n));
      std::memcpy(textOf(bigger), textOf(record_), static_cast<size_t>(used_));
      RuntimeUnlockString(record_);
      record_ = bigger;
    }
  }
  return textOf(record_) + used_;
}

void ReceivedBytes::commit(int32_t n) { used_ += n; }

QxString* ReceivedBytes::takeAll() {
  if (size() == 0) return nullptr;
  if (size() < capacity() / 4) {
    // A few bytes in a large record: the program gets a record of their
    // size; the large one stays for what comes next, unless it would hold
    // much memory while the connection is idle.
    QxString* r = qx::strings::make(textOf(record_) + offset_, size());
    if (capacity() > kKeepAtMost) clear();
    used_ = offset_ = 0;
    return r;
  }
  compact();
  settle();
  QxString* r = record_;
  record_ = nullptr;
  used_ = offset_ = 0;
  return r;
}

QxString* ReceivedBytes::take(int32_t n) {
  if (n <= 0) return nullptr;
  if (n >= size()) return takeAll();
  QxString* r = qx::strings::make(textOf(record_) + offset_, n);
  offset_ += n;
  return r;
}

QxString* ReceivedBytes::peek() { return size() ? qx::strings::make(textOf(record_) + offset_, size()) : nullptr; }

void ReceivedBytes::clear() {
  RuntimeUnlockString(record_);
  record_ = nullptr;
  used_ = offset_ = 0;
}

// ---- send queue ----

void SendQueue::push(QxString* s) {
  int32_t n = qx::strings::length(s);
  if (n == 0) return;
  if (n >= kGatherBelow) {
    entries_.push_back({qx::strings::retain(s), false});
  } else if (!entries_.empty() && entries_.back().own) {
    StringAppendTo(&entries_.back().text, s);  // the queue's own record: grows in place
  } else {
    entries_.push_back({qx::strings::make(qx::strings::text(s), n), true});
  }
}

const uint8_t* SendQueue::front(int32_t* n) const {
  QxString* s = entries_.front().text;
  *n = s->length - sent_;
  return s->buffer + 1 + sent_;
}

void SendQueue::advance(int32_t n) {
  sent_ += n;
  if (sent_ < entries_.front().text->length) return;
  RuntimeUnlockString(entries_.front().text);
  entries_.pop_front();
  sent_ = 0;
}

void SendQueue::clear() {
  for (Entry& e : entries_) RuntimeUnlockString(e.text);
  entries_.clear();
  sent_ = 0;
}

}  // namespace qx::comm

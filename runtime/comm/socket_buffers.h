// The two byte buffers of a connection, both kept as String records so that
// data crosses between the program and the system without being copied:
// received bytes are read by the system straight into the record that
// ReadAll hands to the program, and a written String is sent from its own
// text while the queue holds a reference to it.
#pragma once
#include <cstdint>
#include <deque>

#include "core/strings.h"

namespace qx::comm {

// Bytes received and not yet read, in front-to-back order.
class ReceivedBytes {
 public:
  ReceivedBytes() = default;
  ReceivedBytes(const ReceivedBytes&) = delete;
  ReceivedBytes& operator=(const ReceivedBytes&) = delete;
  ~ReceivedBytes() { clear(); }

  int32_t size() const { return used_ - offset_; }
  // Space for at least n more bytes at the back, for the system to fill.
  uint8_t* room(int32_t n);
  // n bytes were written into the space that room() gave.
  void commit(int32_t n);
  // Results are owned by the caller; "" (null) when nothing is waiting.
  QxString* takeAll();
  QxString* take(int32_t n);  // the first n (all when fewer are waiting)
  QxString* peek();           // all, leaving them waiting
  void clear();

 private:
  void compact();           // drops the bytes before offset_
  void settle();            // the record's length fields say used_
  int32_t capacity() const;

  QxString* record_ = nullptr;  // bytes [offset_, used_) of its text are waiting
  int32_t offset_ = 0;
  int32_t used_ = 0;
};

// Strings written and not yet sent. Large ones are held, not copied; small
// ones are gathered into a record of the queue's own so that many small
// writes still go out in few system calls.
class SendQueue {
 public:
  SendQueue() = default;
  SendQueue(const SendQueue&) = delete;
  SendQueue& operator=(const SendQueue&) = delete;
  ~SendQueue() { clear(); }

  bool empty() const { return entries_.empty(); }
  void push(QxString* s);  // borrowed: the queue takes its own reference
  // The unsent bytes of the front String; n receives their count.
  const uint8_t* front(int32_t* n) const;
  void advance(int32_t n);  // n of the front bytes were sent
  void clear();

 private:
  struct Entry {
    QxString* text;
    bool own;  // made by the queue: small writes may be appended to it
  };
  std::deque<Entry> entries_;
  int32_t sent_ = 0;  // bytes of the front entry already sent
};

}  // namespace qx::comm

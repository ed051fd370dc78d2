// The stream form of Value, for settings files and other stored data.
//
// A kind byte, then the content: int 4 bytes, int64 and double 8, bool 1, String a packed
// length and the bytes, WString the same in UTF-8, Uuid two 8-byte halves, Date a 4-byte
// year and month and day bytes, Time the Date and hour, minute, second bytes, arrays and
// maps a packed count and the items (a map key before its value). A custom kind writes its
// registered name and its payload as a packed-length block; its type stores itself through
// a member `void Serialize(Stream&)` and must be registered (RegisterValueStreamForm) to
// be read back. An unregistered custom kind is skipped on loading and reads as void.
// Damaged data (unknown kind, counts past the end, nesting deeper than 64) is a stream
// fault: see stream.h.
#pragma once

#include "platform/core/stream.h"
#include "platform/core/value.h"

namespace quibo {

void StoreValue(Stream& s, const Value& v);
Value LoadValue(Stream& s);
// Either direction, by the stream's mode.
Stream& operator%(Stream& s, Value& v);

using ValueLoader = Value (*)(Stream& s);
void RegisterValueLoader(const char* name, ValueLoader loader);

// Makes a custom kind readable from its stream form. T is registered with
// QUIBO_VALUE_TYPE, default-constructible, and has `void Serialize(Stream&)`.
template <class T>
void RegisterValueStreamForm() {
  RegisterValueLoader(ValueTypeTraits<T>::name, [](Stream& s) -> Value {
    T v;
    v.Serialize(s);
    return Value(std::move(v));
  });
}

} // namespace quibo

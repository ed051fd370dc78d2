/*
 * Writes a Value as a kind byte followed by its content and reads it back, recursing through
 * arrays and maps. StoreValue and Load handle the kinds in matching layouts, so a change to one
 * side must be made to the other. Damage found while reading is recorded in the stream's error
 * state, and the value being read becomes void or stops short. Custom kinds are read through a
 * process-wide table of loaders by name, which RegisterValueLoader fills and Load searches, both
 * under its mutex.
 */
#include "platform/core/value_stream.h"

#include "platform/core/mutex.h"

#include <unordered_map>

namespace quibo {

namespace {

// These numbers are the kind bytes written to the stream, so stored data depends on each keeping
// its value; new kinds can only be appended.
enum : int {
  KIND_VOID,
  KIND_INT,
  KIND_INT64,
  KIND_DOUBLE,
  KIND_BOOL,
  KIND_STRING,
  KIND_WSTRING,
  KIND_UUID,
  KIND_DATE,
  KIND_TIME,
  KIND_ARRAY,
  KIND_MAP,
  KIND_CUSTOM,
};

// Load starts at depth 0 and refuses anything deeper than this, so values more than 64 levels
// below the top-level one set an error and the recursion stays bounded.
constexpr int kMaxDepth = 64;

struct Loaders {
  Mutex mutex;
  std::unordered_map<String, ValueLoader> by_name;
};

void StoreDate(Stream& s, const Date& d) {
  s.Put32(d.year);
  s.Put8(d.month);
  s.Put8(d.day);
}

Date LoadDate(Stream& s) {
  Date d;
  d.year = s.Get32();
  d.month = s.Get8();
  d.day = s.Get8();
  // A negative month or day byte is taken as having read past the end of the data.
  if (d.month < 0 || d.day < 0)
    s.SetError("Unexpected end of data");
  return d;
}

// A packed count that the data left can hold, each item taking at least one byte.
int LoadCount(Stream& s) {
  int n = s.GetPackedInt();
  int64 left = s.GetLeft();
  // A negative left means the stream's length is unknown, and then only the sign is checked.
  // Example: a count of 1000 with 10 bytes left fails, and the 0 returned makes the caller's loop
  // read nothing.
  if (n < 0 || (left >= 0 && n > left)) {
    s.SetError("Damaged item count");
    return 0;
  }
  return n;
}

Value Load(Stream& s, int depth) {
  if (depth > kMaxDepth) {
    s.SetError("Values nested too deeply");
    return Value();
  }
  int kind = s.Get8();
  switch (kind) {
    case KIND_VOID: return Value();
    case KIND_INT: return Value(s.Get32());
    case KIND_INT64: return Value(s.Get64());
    case KIND_DOUBLE: return Value(s.GetDouble());
    // Any byte above zero is true; StoreValue writes 0 or 1.
    case KIND_BOOL: return Value(s.Get8() > 0);
    case KIND_STRING: return Value(s.GetPackedString());
    case KIND_WSTRING: return Value(FromUtf8(s.GetPackedString()));
    case KIND_UUID: {
      Uuid id;
      id.a = static_cast<qword>(s.Get64());
      id.b = static_cast<qword>(s.Get64());
      return Value(id);
    }
    case KIND_DATE: return Value(LoadDate(s));
    case KIND_TIME: {
      Date d = LoadDate(s);
      Time t(d.year, d.month, d.day);
      t.hour = s.Get8();
      t.minute = s.Get8();
      t.second = s.Get8();
      if (t.second < 0)
        s.SetError("Unexpected end of data");
      return Value(t);
    }
    case KIND_ARRAY: {
      ValueArray a;
      int n = LoadCount(s);
      // The error test ends the loop early, so a damaged array keeps only the items read before
      // the fault.
      for (int i = 0; i < n && !s.IsError(); i++)
        a.Add(Load(s, depth + 1));
      return Value(std::move(a));
    }
    case KIND_MAP: {
      ValueMap m;
      int n = LoadCount(s);
      for (int i = 0; i < n && !s.IsError(); i++) {
        // The key is read into its own variable because the evaluation order of Set's two
        // arguments is unspecified, and the stream holds the key first.
        Value key = Load(s, depth + 1);
        m.Set(key, Load(s, depth + 1));
      }
      return Value(std::move(m));
    }
    case KIND_CUSTOM: {
      String name = s.GetPackedString();
      // The payload is consumed whole as one block, so the outer stream moves past it even when no
      // loader is found or the loader reads only part of it.
      String block = s.GetPackedString();
      if (s.IsError())
        return Value();
      ValueLoader loader = nullptr;
      {
        Loaders& l = Single<Loaders>();
        // The lock covers only the lookup and the loader runs after its release.
        Mutex::Lock lock(l.mutex);
        auto q = l.by_name.find(name);
        if (q != l.by_name.end())
          loader = q->second;
      }
      if (!loader)
        return Value(); // a kind this program does not know: skipped
      // The loader reads its own stream over the block, inheriting the checking mode; an error
      // there becomes one fault on the outer stream.
      MemReadStream in(block);
      in.SetLoading();
      in.SetChecking(s.IsChecking());
      Value v = loader(in);
      if (in.IsError()) {
        s.SetError("Damaged custom value");
        return Value();
      }
      return v;
    }
    default: s.SetError("Unknown value kind"); return Value();
  }
}

} // namespace

void StoreValue(Stream& s, const Value& v) {
  switch (v.GetKind()) {
    case ValueKind::Void: s.Put8(KIND_VOID); break;
    case ValueKind::Int:
      s.Put8(KIND_INT);
      s.Put32(v.GetInt());
      break;
    case ValueKind::Int64:
      s.Put8(KIND_INT64);
      s.Put64(v.GetInt64());
      break;
    case ValueKind::Double:
      s.Put8(KIND_DOUBLE);
      s.PutDouble(v.GetDouble());
      break;
    case ValueKind::Bool:
      s.Put8(KIND_BOOL);
      s.Put8(v.GetBool());
      break;
    case ValueKind::String:
      s.Put8(KIND_STRING);
      s.PutPackedString(v.GetString());
      break;
    case ValueKind::WString:
      s.Put8(KIND_WSTRING);
      s.PutPackedString(v.GetString());
      break;
    case ValueKind::Uuid: {
      const Uuid& id = v.To<Uuid>();
      s.Put8(KIND_UUID);
      s.Put64(static_cast<int64>(id.a));
      s.Put64(static_cast<int64>(id.b));
      break;
    }
    case ValueKind::Date:
      s.Put8(KIND_DATE);
      StoreDate(s, v.To<Date>());
      break;
    case ValueKind::Time: {
      const Time& t = v.To<Time>();
      s.Put8(KIND_TIME);
      StoreDate(s, t);
      s.Put8(t.hour);
      s.Put8(t.minute);
      s.Put8(t.second);
      break;
    }
    case ValueKind::Array: {
      const ValueArray& a = v.GetArray();
      s.Put8(KIND_ARRAY);
      s.PutPackedInt(a.GetCount());
      for (const Value& x : a)
        StoreValue(s, x);
      break;
    }
    case ValueKind::Map: {
      const ValueMap& m = v.GetMap();
      s.Put8(KIND_MAP);
      s.PutPackedInt(m.GetCount());
      for (int i = 0; i < m.GetCount(); i++) {
        StoreValue(s, m.GetKey(i));
        StoreValue(s, m[i]);
      }
      break;
    }
    case ValueKind::Custom: {
      const ValueCustomBase& c = *v.GetCustom();
      StringStream block;
      block.SetStoring();
      // The payload goes to a separate string stream first so that its length can be written ahead
      // of it; a value whose StoreData returns false is written as void and reads back as an empty
      // Value.
      if (!c.StoreData(block)) { // no stream form: stored as void
        s.Put8(KIND_VOID);
        break;
      }
      s.Put8(KIND_CUSTOM);
      s.PutPackedString(c.GetType().name);
      s.PutPackedString(block.GetResult());
      break;
    }
  }
}

Value LoadValue(Stream& s) { return Load(s, 0); }

Stream& operator%(Stream& s, Value& v) {
  if (s.IsLoading())
    v = LoadValue(s);
  else
    StoreValue(s, v);
  return s;
}

void RegisterValueLoader(const char* name, ValueLoader loader) {
  Loaders& l = Single<Loaders>();
  Mutex::Lock lock(l.mutex);
  l.by_name.emplace(name, loader); // the first registration of a name wins
}

} // namespace quibo

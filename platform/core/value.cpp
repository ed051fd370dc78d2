/*
 * Implements the non-template side of Value: kind tests, conversions between the number kinds and
 * the text kinds, text form, hashing and equality, and the lookups of ValueArray and ValueMap.
 * GetHashValue follows the same order of rules as operator== (Null first, then numbers by numeric
 * value, then text by UTF-8), so equal values hash alike as ValueMap keys need.
 */
#include "platform/core/value.h"

#include <climits>
#include <cmath>

namespace quibo {

namespace {

// A function-local static, so the reference handed back by every missed lookup stays valid for the
// whole program.
const Value& VoidValue() {
  static const Value v;
  return v;
}

// Mixes h into seed; the shifts of seed make the result depend on order, so [1, 2] and [2, 1]
// usually hash differently.
std::size_t HashCombine(std::size_t seed, std::size_t h) {
  return seed ^ (h + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

// Bool counts as integral, so true compares and hashes as the int64 1.
bool IsIntegral(ValueKind k) { return k == ValueKind::Int || k == ValueKind::Int64 || k == ValueKind::Bool; }

} // namespace

Value::Value(const ValueArray& v) : data_(std::make_shared<const ValueArray>(v)) {}
Value::Value(ValueArray&& v) : data_(std::make_shared<const ValueArray>(std::move(v))) {}
Value::Value(const ValueMap& v) : data_(std::make_shared<const ValueMap>(v)) {}
Value::Value(ValueMap&& v) : data_(std::make_shared<const ValueMap>(std::move(v))) {}

// Only Void is Null by kind; the others are Null by their content, such as an empty String. Bool,
// Array and Map are never Null, even when empty.
bool Value::IsNullInstance() const {
  switch (GetKind()) {
    case ValueKind::Void: return true;
    case ValueKind::Int: return IsNull(std::get<int>(data_));
    case ValueKind::Int64: return IsNull(std::get<int64>(data_));
    case ValueKind::Double: return IsNull(std::get<double>(data_));
    case ValueKind::String: return std::get<String>(data_).empty();
    case ValueKind::WString: return std::get<WString>(data_).empty();
    case ValueKind::Uuid: return IsNull(std::get<Uuid>(data_));
    case ValueKind::Date: return IsNull(std::get<Date>(data_));
    case ValueKind::Time: return IsNull(std::get<Time>(data_));
    case ValueKind::Custom: return std::get<std::shared_ptr<const ValueCustomBase>>(data_)->IsNullValue();
    default: return false;
  }
}

bool Value::IsNumber() const {
  ValueKind k = GetKind();
  return IsIntegral(k) || k == ValueKind::Double;
}

const char* Value::GetTypeName() const {
  switch (GetKind()) {
    case ValueKind::Void: return "void";
    case ValueKind::Int: return "int";
    case ValueKind::Int64: return "int64";
    case ValueKind::Double: return "double";
    case ValueKind::Bool: return "bool";
    case ValueKind::String: return "String";
    case ValueKind::WString: return "WString";
    case ValueKind::Uuid: return "Uuid";
    case ValueKind::Date: return "Date";
    case ValueKind::Time: return "Time";
    case ValueKind::Array: return "ValueArray";
    case ValueKind::Map: return "ValueMap";
    case ValueKind::Custom: return std::get<std::shared_ptr<const ValueCustomBase>>(data_)->GetType().name;
  }
  return "";
}

int64 Value::GetInt64() const {
  switch (GetKind()) {
    // An int Null becomes INT64_NULL rather than its raw number, so Null survives the widening.
    case ValueKind::Int: return IsNull(std::get<int>(data_)) ? INT64_NULL : std::get<int>(data_);
    case ValueKind::Int64: return std::get<int64>(data_);
    case ValueKind::Bool: return std::get<bool>(data_);
    case ValueKind::Double: {
      double d = std::get<double>(data_);
      // Doubles outside the int64 range (and NaN) have no int64 form.
      if (IsNull(d) || !(d > -9.2233720368547758e18 && d < 9.2233720368547758e18))
        return INT64_NULL;
      // Truncates toward zero: 2.7 gives 2 and -2.7 gives -2; 1e19 was turned away above as
      // INT64_NULL.
      return static_cast<int64>(d);
    }
    default: return INT64_NULL;
  }
}

int Value::GetInt() const {
  int64 v = GetInt64();
  // Narrows through GetInt64, so doubles work too; 3e9 exceeds INT_MAX and gives INT_NULL, and
  // INT_MIN itself is refused as well.
  if (IsNull(v) || v <= INT_MIN || v > INT_MAX)
    return INT_NULL;
  return static_cast<int>(v);
}

double Value::GetDouble() const {
  switch (GetKind()) {
    case ValueKind::Double: return std::get<double>(data_);
    case ValueKind::Int:
    case ValueKind::Int64:
    case ValueKind::Bool: {
      int64 v = GetInt64();
      return IsNull(v) ? DOUBLE_NULL : static_cast<double>(v);
    }
    default: return DOUBLE_NULL;
  }
}

bool Value::GetBool() const {
  if (GetKind() == ValueKind::Bool)
    return std::get<bool>(data_);
  // Doubles are tested before GetInt64, which would truncate 0.5 to 0 and give false; here 0.5
  // gives true.
  if (GetKind() == ValueKind::Double) {
    double d = GetDouble();
    return !IsNull(d) && d != 0;
  }
  int64 v = GetInt64();
  return !IsNull(v) && v != 0;
}

String Value::GetString() const {
  if (const String* s = std::get_if<String>(&data_))
    return *s;
  // Every other kind uses its text form: the int 42 gives "42", and a Null gives an empty String.
  return ToString();
}

WString Value::GetWString() const {
  if (const WString* s = std::get_if<WString>(&data_))
    return *s;
  return FromUtf8(GetString());
}

const ValueArray& Value::GetArray() const {
  if (const auto* p = std::get_if<std::shared_ptr<const ValueArray>>(&data_))
    return **p;
  static const ValueArray empty;
  return empty;
}

const ValueMap& Value::GetMap() const {
  if (const auto* p = std::get_if<std::shared_ptr<const ValueMap>>(&data_))
    return **p;
  static const ValueMap empty;
  return empty;
}

const ValueCustomBase* Value::GetCustom() const {
  const auto* p = std::get_if<std::shared_ptr<const ValueCustomBase>>(&data_);
  return p ? p->get() : nullptr;
}

int Value::GetCount() const {
  if (GetKind() == ValueKind::Array)
    return GetArray().GetCount();
  if (GetKind() == ValueKind::Map)
    return GetMap().GetCount();
  return 0;
}

// A map is indexed by position here, not by key. With a map of two pairs, [1] is the second value
// and [5] the void Value.
const Value& Value::operator[](int i) const {
  if (GetKind() == ValueKind::Map) {
    const ValueMap& m = GetMap();
    return i >= 0 && i < m.GetCount() ? m[i] : VoidValue();
  }
  return GetArray().Get(i);
}

const Value& Value::operator[](const Value& key) const { return GetMap().Get(key); }

String Value::ToString() const {
  // The Null test comes first, so an int Null or a Null Date shows as "" rather than as its stored
  // form.
  if (IsNullInstance())
    return String();
  switch (GetKind()) {
    case ValueKind::Int: return AsString(std::get<int>(data_));
    case ValueKind::Int64: return AsString(std::get<int64>(data_));
    case ValueKind::Double: return AsString(std::get<double>(data_));
    case ValueKind::Bool: return std::get<bool>(data_) ? "true" : "false";
    case ValueKind::String: return std::get<String>(data_);
    case ValueKind::WString: return ToUtf8(std::get<WString>(data_));
    case ValueKind::Uuid: return std::get<Uuid>(data_).ToString();
    case ValueKind::Date: return std::get<Date>(data_).ToString();
    case ValueKind::Time: return std::get<Time>(data_).ToString();
    case ValueKind::Array: {
      String r = "[";
      const ValueArray& a = GetArray();
      for (int i = 0; i < a.GetCount(); i++) {
        if (i)
          r += ", ";
        r += a[i].ToString();
      }
      return r + "]";
    }
    case ValueKind::Map: {
      String r = "{ ";
      const ValueMap& m = GetMap();
      for (int i = 0; i < m.GetCount(); i++) {
        if (i)
          r += ", ";
        // Keys and values use their own text forms, and texts are not quoted: a map of 1 to "a"
        // shows as "{ 1: a }".
        r += m.GetKey(i).ToString() + ": " + m[i].ToString();
      }
      return r + " }";
    }
    case ValueKind::Custom: return std::get<std::shared_ptr<const ValueCustomBase>>(data_)->ToString();
    default: return String();
  }
}

std::size_t Value::GetHashValue() const {
  // Equal values must hash alike: every Null hashes to 0, numbers by numeric value, the
  // two text kinds by their UTF-8.
  if (IsNullInstance())
    return 0;
  switch (GetKind()) {
    case ValueKind::Int:
    case ValueKind::Int64:
    case ValueKind::Bool: return std::hash<int64>{}(GetInt64());
    case ValueKind::Double: {
      double d = std::get<double>(data_);
      // Integral doubles inside the int64 range hash as that int64, so 3.0 hashes like the int 3
      // it equals; 3.5 uses the double hash.
      if (d == std::floor(d) && d > -9.2233720368547758e18 && d < 9.2233720368547758e18)
        return std::hash<int64>{}(static_cast<int64>(d));
      return std::hash<double>{}(d);
    }
    case ValueKind::String: return std::hash<String>{}(std::get<String>(data_));
    case ValueKind::WString: return std::hash<String>{}(ToUtf8(std::get<WString>(data_)));
    case ValueKind::Uuid: return std::get<Uuid>(data_).GetHashValue();
    case ValueKind::Date: return std::hash<Date>{}(std::get<Date>(data_));
    case ValueKind::Time: return std::hash<Time>{}(std::get<Time>(data_));
    case ValueKind::Array: {
      // Arrays and maps start from different seeds, so an empty array and an empty map hash apart.
      std::size_t h = 0xA77A;
      for (const Value& v : GetArray())
        h = HashCombine(h, v.GetHashValue());
      return h;
    }
    case ValueKind::Map: {
      std::size_t h = 0x3A9;
      const ValueMap& m = GetMap();
      for (int i = 0; i < m.GetCount(); i++)
        h = HashCombine(HashCombine(h, m.GetKey(i).GetHashValue()), m[i].GetHashValue());
      return h;
    }
    case ValueKind::Custom: {
      const auto& c = *std::get<std::shared_ptr<const ValueCustomBase>>(data_);
      // The type's identity object joins the hash, so equal payload hashes of different custom
      // kinds are mixed apart.
      return HashCombine(std::hash<const void*>{}(&c.GetType()), c.GetHashValue());
    }
    default: return 0;
  }
}

bool operator==(const Value& a, const Value& b) {
  bool na = a.IsNullInstance();
  bool nb = b.IsNullInstance();
  // Any two Nulls are equal, whatever their kinds: Value() equals an empty String and an int Null.
  if (na || nb)
    return na && nb;
  ValueKind ka = a.GetKind();
  ValueKind kb = b.GetKind();
  if (a.IsNumber() && b.IsNumber()) {
    // Two integral kinds compare as int64, keeping the precision a double loses above 2^53. A
    // double on either side makes both compare as doubles, so 3 equals 3.0.
    if (IsIntegral(ka) && IsIntegral(kb))
      return a.GetInt64() == b.GetInt64();
    return a.GetDouble() == b.GetDouble();
  }
  // A String and a WString compare by their UTF-8 bytes; two values of the same text kind fall
  // through to the variant comparison below.
  if (a.IsText() && b.IsText() && ka != kb)
    return a.GetString() == b.GetString();
  if (ka != kb)
    return false;
  switch (ka) {
    case ValueKind::Array: return a.GetArray() == b.GetArray();
    case ValueKind::Map: return a.GetMap() == b.GetMap();
    case ValueKind::Custom:
      return std::get<std::shared_ptr<const ValueCustomBase>>(a.data_)->IsEqual(
          *std::get<std::shared_ptr<const ValueCustomBase>>(b.data_));
    default: return a.data_ == b.data_;
  }
}

void ValueArray::Set(int i, const Value& v) {
  if (i < 0)
    return;
  // An i past the end grows the array first, so Set(3, v) on a one-item array leaves a count of 4
  // with items 1 and 2 void.
  if (i >= GetCount()) {
    CheckItemLimit(static_cast<std::size_t>(i) + 1);
    items_.resize(i + 1);
  }
  items_[i] = v;
}

const Value& ValueArray::Get(int i) const { return i >= 0 && i < GetCount() ? items_[i] : VoidValue(); }

// A missing key gives the shared void Value, so the returned reference outlives the call.
const Value& ValueMap::Get(const Value& key) const { return map_.Get(key, VoidValue()); }

} // namespace quibo

// Value: a small variant holding any of the platform's plain values, so that data of
// unknown kind (an object's payload, a field's variables, a control's content) can be
// passed around, compared and shown.
//
// Kinds: void (the Null Value), int, int64, double, bool, String, WString, Uuid, Date,
// Time, ValueArray, ValueMap, and registered custom kinds. A type of a higher layer
// (Color, Image, a drawing's data) becomes storable by registering it once, beside its
// own declaration, inside namespace quibo:
//
//     QUIBO_VALUE_TYPE(Color, "Color")
//
// after which `Value v = color;`, `v.Is<Color>()` and `v.To<Color>()` work. A registered
// type needs a copy constructor and operator==; Value also uses, when the type has them,
// IsNull(const T&) (or T::IsNullInstance), AsString(const T&) (or T::ToString) for the
// text form, and std::hash<T> (or T::GetHashValue) for use as a ValueMap key.
//
// Values are values: a copy never changes when the original is assigned anew. Arrays,
// maps and custom payloads are held immutable and shared between copies, so copying a
// Value is cheap whatever it holds.
//
// Equality: two Null values are equal whatever their kinds; the numbers (int, int64,
// double, bool) compare by numeric value; String and WString compare by text; other
// kinds are equal only to the same kind with equal content.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/datetime.h"
#include "platform/core/null.h"
#include "platform/core/text.h"
#include "platform/core/uuid.h"

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <variant>

namespace quibo {

enum class ValueKind {
  Void,
  Int,
  Int64,
  Double,
  Bool,
  String,
  WString,
  Uuid,
  Date,
  Time,
  Array,
  Map,
  Custom
};

class Value;
class ValueArray;
class ValueMap;
class Stream;

// Registration of custom kinds ------------------------------------------------------------

// Specialised by QUIBO_VALUE_TYPE for each custom kind; the primary template is left
// undefined so that an unregistered type cannot slip into a Value.
template <class T>
struct ValueTypeTraits;

#define QUIBO_VALUE_TYPE(Type, Name)          \
  template <>                                 \
  struct ValueTypeTraits<Type> {              \
    static constexpr const char* name = Name; \
  };

template <class T>
concept ValueCustomType = requires {
  ValueTypeTraits<std::remove_cvref_t<T>>::name;
};

// The identity of a custom kind: one object per registered type in the whole program.
struct ValueTypeInfo {
  const char* name;
};

template <class T>
const ValueTypeInfo& GetValueTypeInfo() {
  static const ValueTypeInfo info{ValueTypeTraits<T>::name};
  return info;
}

// The type-erased payload of a custom kind.
class ValueCustomBase {
 public:
  virtual ~ValueCustomBase() = default;
  virtual const ValueTypeInfo& GetType() const = 0;
  virtual bool IsEqual(const ValueCustomBase& b) const = 0;
  virtual bool IsNullValue() const = 0;
  virtual String ToString() const = 0;
  virtual std::size_t GetHashValue() const = 0;
  // Writes the payload's stream form; false when the type has none (see value_stream.h).
  virtual bool StoreData(Stream& s) const = 0;
};

template <class T>
class ValueCustom final : public ValueCustomBase {
 public:
  explicit ValueCustom(const T& v) : v_(v) {}
  explicit ValueCustom(T&& v) : v_(std::move(v)) {}
  const T& Get() const { return v_; }

  const ValueTypeInfo& GetType() const override { return GetValueTypeInfo<T>(); }
  bool IsEqual(const ValueCustomBase& b) const override {
    return &b.GetType() == &GetType() && static_cast<const ValueCustom&>(b).v_ == v_;
  }
  bool IsNullValue() const override {
    if constexpr (requires { IsNull(v_); })
      return IsNull(v_);
    else if constexpr (requires { v_.IsNullInstance(); })
      return v_.IsNullInstance();
    else
      return false;
  }
  String ToString() const override {
    if constexpr (requires {
                    { AsString(v_) } -> std::convertible_to<String>;
                  })
      return AsString(v_);
    else if constexpr (requires {
                         { v_.ToString() } -> std::convertible_to<String>;
                       })
      return v_.ToString();
    else
      return String("<") + GetType().name + ">";
  }
  std::size_t GetHashValue() const override {
    if constexpr (requires { std::hash<T>{}(v_); })
      return std::hash<T>{}(v_);
    else if constexpr (requires {
                         { v_.GetHashValue() } -> std::convertible_to<std::size_t>;
                       })
      return v_.GetHashValue();
    else
      return 0;
  }
  bool StoreData(Stream& s) const override {
    if constexpr (requires(T t) { t.Serialize(s); }) {
      T copy = v_; // Serialize reads or writes by the stream's direction, so it is not const
      copy.Serialize(s);
      return true;
    } else {
      return false;
    }
  }

 private:
  T v_;
};

// Value -------------------------------------------------------------------------------------

class Value {
 public:
  Value() = default;
  Value(NullType) {}
  Value(int v) : data_(v) {}
  Value(int64 v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(bool v) : data_(v) {}
  Value(const String& v) : data_(v) {}
  Value(String&& v) : data_(std::move(v)) {}
  Value(const char* v) : data_(String(v)) {}
  Value(const WString& v) : data_(v) {}
  Value(WString&& v) : data_(std::move(v)) {}
  Value(const char32_t* v) : data_(WString(v)) {}
  Value(const Uuid& v) : data_(v) {}
  Value(const Date& v) : data_(v) {}
  Value(const Time& v) : data_(v) {}
  Value(const ValueArray& v);
  Value(ValueArray&& v);
  Value(const ValueMap& v);
  Value(ValueMap&& v);
  template <ValueCustomType T>
  Value(T&& v)
      : data_(std::shared_ptr<const ValueCustomBase>(
            std::make_shared<const ValueCustom<std::remove_cvref_t<T>>>(std::forward<T>(v)))) {}

  ValueKind GetKind() const { return static_cast<ValueKind>(data_.index()); }
  bool IsVoid() const { return data_.index() == 0; }
  // Void, or a Null of its kind (int Null, empty text, Null Uuid, Date or Time, a custom
  // value that is Null by its own rule).
  bool IsNullInstance() const;
  bool IsNumber() const;
  bool IsText() const { return GetKind() == ValueKind::String || GetKind() == ValueKind::WString; }
  // The kind's name: "void", "int", ... or the registered name of a custom kind.
  const char* GetTypeName() const;

  // True when the Value holds exactly a T (no conversion).
  template <class T>
  bool Is() const;

  // The content as T. int, int64, double and bool convert between the number kinds
  // (Null, text and other kinds give Null, false for bool); String and WString convert
  // between the text kinds (other kinds give their text form). Every other T gives the
  // stored object, or a Null/empty T when the Value holds something else.
  template <class T>
  decltype(auto) To() const;

  int GetInt() const;
  int64 GetInt64() const;
  double GetDouble() const;
  bool GetBool() const;
  // The bytes of a String, the UTF-8 of a WString, the text form of anything else.
  String GetString() const;
  WString GetWString() const;

  // The text form: "" for Null, numbers in decimal, bool as "true"/"false", texts as they
  // are, Uuid as 32 hex digits, Date "YYYY-MM-DD", Time "YYYY-MM-DD HH:MM:SS", arrays as
  // "[a, b]", maps as "{ k: v, ... }", custom kinds by their own text form.
  String ToString() const;
  std::size_t GetHashValue() const;

  // Arrays and maps: item count (0 for other kinds), array item by position, map item by
  // key; a void Value when missing.
  int GetCount() const;
  const Value& operator[](int i) const;
  const Value& operator[](const Value& key) const;
  const Value& operator[](const char* key) const { return (*this)[Value(key)]; }

  const ValueArray& GetArray() const;
  const ValueMap& GetMap() const;
  // The payload of a custom kind, nullptr for other kinds.
  const ValueCustomBase* GetCustom() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  template <class T>
  const T& Stored() const;

  std::variant<std::monostate, int, int64, double, bool, String, WString, Uuid, Date, Time,
               std::shared_ptr<const ValueArray>, std::shared_ptr<const ValueMap>,
               std::shared_ptr<const ValueCustomBase>>
      data_;
};

// IsNull(const Value&) comes from null.h (through IsNullInstance). AsString is a template
// so that no other type reaches it through its conversion to Value (a custom kind's text
// form would otherwise recurse into it).
template <std::same_as<Value> V>
String AsString(const V& v) {
  return v.ToString();
}

} // namespace quibo

template <>
struct std::hash<quibo::Value> {
  std::size_t operator()(const quibo::Value& v) const { return v.GetHashValue(); }
};

namespace quibo {

// ValueArray: an ordered list of Values.
class ValueArray {
 public:
  ValueArray() = default;
  ValueArray(std::initializer_list<Value> init) : items_(init) {}
  explicit ValueArray(Vector<Value> items) : items_(std::move(items)) {}

  int GetCount() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  void Add(const Value& v) {
    CheckItemLimit(items_.size() + 1);
    items_.push_back(v);
  }
  void Insert(int i, const Value& v) {
    CheckItemLimit(items_.size() + 1);
    items_.insert(items_.begin() + i, v);
  }
  void Set(int i, const Value& v); // grows the array with void Values when i is past the end
  void Remove(int i, int count = 1) { items_.erase(items_.begin() + i, items_.begin() + i + count); }
  void Clear() { items_.clear(); }
  const Value& operator[](int i) const { return items_[i]; }
  // The item at i, a void Value when i is out of range.
  const Value& Get(int i) const;
  const Vector<Value>& GetItems() const { return items_; }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  friend bool operator==(const ValueArray&, const ValueArray&) = default;

 private:
  Vector<Value> items_;
};

// ValueMap: Values by Value keys, kept in insertion order; keys are unique.
class ValueMap {
 public:
  ValueMap() = default;
  ValueMap(std::initializer_list<std::pair<Value, Value>> init) {
    for (const auto& [k, v] : init)
      Set(k, v);
  }

  int GetCount() const { return map_.GetCount(); }
  bool IsEmpty() const { return map_.IsEmpty(); }
  // Sets the value of key, adding the key at the end when it is new.
  void Set(const Value& key, const Value& value) { map_.Put(key, value); }
  void Add(const Value& key, const Value& value) { Set(key, value); }
  int Find(const Value& key) const { return map_.Find(key); }
  // The value of key, a void Value when the key is missing.
  const Value& Get(const Value& key) const;
  const Value& Get(const Value& key, const Value& dflt) const { return map_.Get(key, dflt); }
  const Value& GetKey(int i) const { return map_.GetKey(i); }
  const Value& GetValue(int i) const { return map_[i]; }
  const Value& operator[](int i) const { return map_[i]; }
  void Remove(int i) { map_.Remove(i); }
  bool RemoveKey(const Value& key) { return map_.RemoveKey(key) > 0; }
  void Clear() { map_.Clear(); }
  const Vector<Value>& GetKeys() const { return map_.GetKeys(); }
  const Vector<Value>& GetValues() const { return map_.GetValues(); }

  // Maps are equal when they hold the same pairs in the same order.
  friend bool operator==(const ValueMap& a, const ValueMap& b) { return a.map_ == b.map_; }

 private:
  VectorMap<Value, Value> map_;
};

// Templates of Value ---------------------------------------------------------------------

template <class T>
const T& Value::Stored() const {
  if constexpr (std::is_same_v<T, ValueArray>)
    return GetArray();
  else if constexpr (std::is_same_v<T, ValueMap>)
    return GetMap();
  else if constexpr (ValueCustomType<T>) {
    if (Is<T>())
      return static_cast<const ValueCustom<T>&>(*std::get<std::shared_ptr<const ValueCustomBase>>(data_))
          .Get();
    static const T empty{};
    return empty;
  } else {
    if (const T* p = std::get_if<T>(&data_))
      return *p;
    static const T empty{Null};
    return empty;
  }
}

template <class T>
bool Value::Is() const {
  if constexpr (std::is_same_v<T, ValueArray>)
    return GetKind() == ValueKind::Array;
  else if constexpr (std::is_same_v<T, ValueMap>)
    return GetKind() == ValueKind::Map;
  else if constexpr (ValueCustomType<T>) {
    const auto* p = std::get_if<std::shared_ptr<const ValueCustomBase>>(&data_);
    return p && &(*p)->GetType() == &GetValueTypeInfo<T>();
  } else if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, void>) {
    return IsVoid();
  } else {
    return std::holds_alternative<T>(data_);
  }
}

template <class T>
decltype(auto) Value::To() const {
  if constexpr (std::is_same_v<T, int>)
    return GetInt();
  else if constexpr (std::is_same_v<T, int64>)
    return GetInt64();
  else if constexpr (std::is_same_v<T, double>)
    return GetDouble();
  else if constexpr (std::is_same_v<T, bool>)
    return GetBool();
  else if constexpr (std::is_same_v<T, String>)
    return GetString();
  else if constexpr (std::is_same_v<T, WString>)
    return GetWString();
  else
    return static_cast<const T&>(Stored<T>());
}

} // namespace quibo

// Containers of the platform.
//
//  Vector<T>        std::vector<T>.
//  Array<T>         elements held on the heap: their addresses stay stable while the array
//                   grows or shrinks around them; copying copies every element.
//  Index<T>         keys in insertion order with a hash index: find by key, get by position.
//                   Duplicates are allowed with Add; FindAdd keeps keys unique.
//  VectorMap<K, V>  an Index of keys beside a Vector of values.
//  ArrayMap<K, V>   an Index of keys beside an Array of values (stable value addresses).
//  BitSet           a growable set of bits.
//
// Positions and counts are ints. A container that would grow past INT_MAX items ends the
// program with "Too many items in container!" (see fatal.h). Keys are hashed with
// std::hash<K>; specialise it for a key type of your own.
#pragma once

#include "platform/core/fatal.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace quibo {

template <class T>
using Vector = std::vector<T>;

// Array ----------------------------------------------------------------------------------

template <class T>
class Array {
 public:
  Array() = default;
  Array(std::initializer_list<T> init) {
    for (const T& x : init)
      Add(x);
  }
  Array(const Array& other) { *this = other; }
  Array(Array&&) noexcept = default;
  Array& operator=(const Array& other) {
    if (this == &other)
      return *this;
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(other.items_.size());
    for (const auto& p : other.items_)
      copy.push_back(std::make_unique<T>(*p));
    items_ = std::move(copy);
    return *this;
  }
  Array& operator=(Array&&) noexcept = default;

  int GetCount() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }

  T& Add() { return Put(std::make_unique<T>()); }
  T& Add(const T& x) { return Put(std::make_unique<T>(x)); }
  T& Add(T&& x) { return Put(std::make_unique<T>(std::move(x))); }
  // Takes ownership of a heap-held element (which may be of a derived type).
  T& Add(T* x) { return Put(std::unique_ptr<T>(x)); }
  T& Add(std::unique_ptr<T> x) { return Put(std::move(x)); }
  template <class U = T, class... Args>
  U& Create(Args&&... args) {
    auto p = std::make_unique<U>(std::forward<Args>(args)...);
    U& r = *p;
    Put(std::move(p));
    return r;
  }

  T& Insert(int i, const T& x) { return InsertPtr(i, std::make_unique<T>(x)); }
  T& Insert(int i, T&& x) { return InsertPtr(i, std::make_unique<T>(std::move(x))); }
  T& Insert(int i) { return InsertPtr(i, std::make_unique<T>()); }
  T& InsertPtr(int i, std::unique_ptr<T> x) {
    CheckItemLimit(items_.size() + 1);
    return **items_.insert(items_.begin() + i, std::move(x));
  }

  void Remove(int i, int count = 1) { items_.erase(items_.begin() + i, items_.begin() + i + count); }
  // Hands element i over to the caller and removes it from the array.
  std::unique_ptr<T> Detach(int i) {
    auto p = std::move(items_[i]);
    items_.erase(items_.begin() + i);
    return p;
  }
  void Clear() { items_.clear(); }
  void Trim(int count) {
    if (count < GetCount())
      items_.resize(count);
  }
  void SetCount(int count) {
    CheckItemLimit(static_cast<std::size_t>(count));
    if (count < GetCount())
      items_.resize(count);
    while (GetCount() < count)
      Add();
  }
  void Reserve(int n) { items_.reserve(n); }
  void Swap(int i, int j) { std::swap(items_[i], items_[j]); }
  // Replaces element i, destroying the old one.
  T& Set(int i, const T& x) {
    items_[i] = std::make_unique<T>(x);
    return *items_[i];
  }

  T& operator[](int i) { return *items_[i]; }
  const T& operator[](int i) const { return *items_[i]; }
  T& Top() { return *items_.back(); }
  const T& Top() const { return *items_.back(); }
  void Drop(int n = 1) { items_.resize(items_.size() - n); }

  bool operator==(const Array& b) const {
    if (GetCount() != b.GetCount())
      return false;
    for (int i = 0; i < GetCount(); i++)
      if (!((*this)[i] == b[i]))
        return false;
    return true;
  }

  template <class P, class R>
  class Iter {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = R*;
    using reference = R&;
    Iter() = default;
    explicit Iter(P p) : p_(p) {}
    R& operator*() const { return **p_; }
    R* operator->() const { return &**p_; }
    Iter& operator++() {
      ++p_;
      return *this;
    }
    Iter operator++(int) {
      Iter t = *this;
      ++p_;
      return t;
    }
    Iter& operator--() {
      --p_;
      return *this;
    }
    Iter& operator+=(difference_type n) {
      p_ += n;
      return *this;
    }
    Iter operator+(difference_type n) const { return Iter(p_ + n); }
    Iter operator-(difference_type n) const { return Iter(p_ - n); }
    difference_type operator-(const Iter& b) const { return p_ - b.p_; }
    R& operator[](difference_type n) const { return *p_[n]; }
    bool operator==(const Iter& b) const { return p_ == b.p_; }
    auto operator<=>(const Iter& b) const { return p_ <=> b.p_; }

   private:
    P p_{};
  };
  using iterator = Iter<typename std::vector<std::unique_ptr<T>>::iterator, T>;
  using const_iterator = Iter<typename std::vector<std::unique_ptr<T>>::const_iterator, const T>;
  iterator begin() { return iterator(items_.begin()); }
  iterator end() { return iterator(items_.end()); }
  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }
  int size() const { return GetCount(); }

 private:
  T& Put(std::unique_ptr<T> p) {
    CheckItemLimit(items_.size() + 1);
    items_.push_back(std::move(p));
    return *items_.back();
  }

  std::vector<std::unique_ptr<T>> items_;
};

// Index ----------------------------------------------------------------------------------

template <class T, class Hash = std::hash<T>>
class Index {
 public:
  Index() = default;
  Index(std::initializer_list<T> init) {
    for (const T& x : init)
      Add(x);
  }

  int GetCount() const { return static_cast<int>(keys_.size()); }
  bool IsEmpty() const { return keys_.empty(); }

  // Appends key (duplicates allowed); returns its position.
  int Add(const T& key) {
    CheckItemLimit(keys_.size() + 1);
    keys_.push_back(key);
    Link(GetCount() - 1);
    return GetCount() - 1;
  }
  // Position of the first key equal to key, -1 when there is none.
  int Find(const T& key) const {
    if (heads_.empty())
      return -1;
    for (int i = heads_[Bucket(Hash{}(key))]; i >= 0; i = next_[i])
      if (keys_[i] == key)
        return i;
    return -1;
  }
  // Position of the next key after position i equal to the key at i, -1 when none.
  int FindNext(int i) const {
    for (int j = next_[i]; j >= 0; j = next_[j])
      if (keys_[j] == keys_[i])
        return j;
    return -1;
  }
  // Position of key, added at the end when missing.
  int FindAdd(const T& key) {
    int i = Find(key);
    return i >= 0 ? i : Add(key);
  }
  void Set(int i, const T& key) {
    keys_[i] = key;
    Rebuild();
  }
  void Insert(int i, const T& key) {
    CheckItemLimit(keys_.size() + 1);
    keys_.insert(keys_.begin() + i, key);
    Rebuild();
  }
  void Remove(int i, int count = 1) {
    keys_.erase(keys_.begin() + i, keys_.begin() + i + count);
    Rebuild();
  }
  // Removes every key equal to key; returns the position of the first removed, -1 when none.
  int RemoveKey(const T& key) {
    int first = Find(key);
    if (first < 0)
      return -1;
    keys_.erase(std::remove(keys_.begin() + first, keys_.end(), key), keys_.end());
    Rebuild();
    return first;
  }
  // Removes the positions listed (sorted ascending, without repeats).
  void Remove(const Vector<int>& sorted) {
    Vector<T> kept;
    kept.reserve(keys_.size());
    size_t k = 0;
    for (int i = 0; i < GetCount(); i++) {
      if (k < sorted.size() && sorted[k] == i) {
        k++;
        continue;
      }
      kept.push_back(std::move(keys_[i]));
    }
    keys_ = std::move(kept);
    Rebuild();
  }
  void Clear() {
    keys_.clear();
    next_.clear();
    heads_.clear();
    tails_.clear();
  }
  void Trim(int count) {
    if (count < GetCount()) {
      keys_.resize(count);
      Rebuild();
    }
  }
  void Reserve(int n) { keys_.reserve(n); }
  void Drop(int n = 1) { Trim(GetCount() - n); }

  const T& operator[](int i) const { return keys_[i]; }
  const T& Top() const { return keys_.back(); }
  const Vector<T>& GetKeys() const { return keys_; }
  // Hands the keys over, leaving the index empty.
  Vector<T> PickKeys() {
    Vector<T> r = std::move(keys_);
    Clear();
    return r;
  }

  bool operator==(const Index& b) const { return keys_ == b.keys_; }

  auto begin() const { return keys_.begin(); }
  auto end() const { return keys_.end(); }
  int size() const { return GetCount(); }

 private:
  int Bucket(std::size_t hash) const { return static_cast<int>(hash & (heads_.size() - 1)); }

  void Link(int i) {
    if (heads_.size() < keys_.size()) {
      Rebuild();
      return;
    }
    std::size_t h = Hash{}(keys_[i]);
    next_.push_back(-1);
    int b = Bucket(h);
    if (tails_[b] < 0)
      heads_[b] = i;
    else
      next_[tails_[b]] = i;
    tails_[b] = i;
  }

  // Chains keep ascending positions, so Find meets the first equal key first.
  void Rebuild() {
    std::size_t n = 16;
    while (n < keys_.size() * 2)
      n *= 2;
    heads_.assign(n, -1);
    tails_.assign(n, -1);
    next_.assign(keys_.size(), -1);
    for (int i = 0; i < GetCount(); i++) {
      std::size_t h = Hash{}(keys_[i]);
      int b = Bucket(h);
      if (tails_[b] < 0)
        heads_[b] = i;
      else
        next_[tails_[b]] = i;
      tails_[b] = i;
    }
  }

  Vector<T> keys_;
  Vector<int> next_;
  Vector<int> heads_;
  Vector<int> tails_;
};

// Maps -----------------------------------------------------------------------------------

// The common body of VectorMap and ArrayMap: an Index of keys beside a container of values
// (Vector or Array), position i of one belonging to position i of the other.
template <class K, class V, class Values, class Hash>
class MapBase {
 public:
  int GetCount() const { return keys_.GetCount(); }
  bool IsEmpty() const { return keys_.IsEmpty(); }

  V& Add(const K& key, const V& value) {
    keys_.Add(key);
    return AddValue(value);
  }
  V& Add(const K& key, V&& value) {
    keys_.Add(key);
    return AddValue(std::move(value));
  }
  V& Add(const K& key) {
    keys_.Add(key);
    return AddValue();
  }

  int Find(const K& key) const { return keys_.Find(key); }
  int FindNext(int i) const { return keys_.FindNext(i); }
  V* FindPtr(const K& key) {
    int i = Find(key);
    return i < 0 ? nullptr : &(*this)[i];
  }
  const V* FindPtr(const K& key) const {
    int i = Find(key);
    return i < 0 ? nullptr : &(*this)[i];
  }
  // The value of key, or dflt when key is missing.
  const V& Get(const K& key, const V& dflt) const {
    const V* p = FindPtr(key);
    return p ? *p : dflt;
  }
  // The value of key; key must be present.
  V& Get(const K& key) { return (*this)[Find(key)]; }
  const V& Get(const K& key) const { return (*this)[Find(key)]; }
  // The value of key, added (default-constructed or init) when missing.
  V& GetAdd(const K& key) {
    int i = Find(key);
    return i >= 0 ? (*this)[i] : Add(key);
  }
  V& GetAdd(const K& key, const V& init) {
    int i = Find(key);
    return i >= 0 ? (*this)[i] : Add(key, init);
  }
  // Sets the value of key, adding key when missing; returns the position.
  int Put(const K& key, const V& value) {
    int i = Find(key);
    if (i >= 0) {
      (*this)[i] = value;
      return i;
    }
    Add(key, value);
    return GetCount() - 1;
  }

  void Remove(int i, int count = 1) {
    keys_.Remove(i, count);
    values_.erase(values_.begin() + i, values_.begin() + i + count);
  }
  // Removes every entry of key; returns how many were removed.
  int RemoveKey(const K& key) {
    Vector<int> at;
    for (int i = Find(key); i >= 0; i = FindNext(i))
      at.push_back(i);
    for (int k = static_cast<int>(at.size()) - 1; k >= 0; k--)
      values_.erase(values_.begin() + at[k]);
    if (!at.empty())
      keys_.Remove(at);
    return static_cast<int>(at.size());
  }
  void SetKey(int i, const K& key) { keys_.Set(i, key); }
  void Clear() {
    keys_.Clear();
    values_.clear();
  }
  void Trim(int count) {
    if (count >= GetCount())
      return;
    keys_.Trim(count);
    values_.erase(values_.begin() + count, values_.end());
  }
  void Drop(int n = 1) { Trim(GetCount() - n); }

  const K& GetKey(int i) const { return keys_[i]; }
  const Index<K, Hash>& GetIndex() const { return keys_; }
  const Vector<K>& GetKeys() const { return keys_.GetKeys(); }
  const Values& GetValues() const { return values_; }

  V& operator[](int i) { return values_[i]; }
  const V& operator[](int i) const { return values_[i]; }
  V& Top() { return values_[GetCount() - 1]; }
  const V& Top() const { return values_[GetCount() - 1]; }

  bool operator==(const MapBase& b) const { return keys_ == b.keys_ && values_ == b.values_; }

  // Range-for walks the values in order; use GetKey(i) for keys.
  auto begin() { return values_.begin(); }
  auto end() { return values_.end(); }
  auto begin() const { return values_.begin(); }
  auto end() const { return values_.end(); }
  int size() const { return GetCount(); }

 protected:
  template <class... A>
  V& AddValue(A&&... a) {
    if constexpr (sizeof...(A) == 0)
      values_.emplace_back();
    else
      values_.emplace_back(std::forward<A>(a)...);
    return values_.back();
  }

  Index<K, Hash> keys_;
  Values values_;
};

// Gives Array the std::vector-like names MapBase uses.
template <class T>
class ArrayValues : public Array<T> {
 public:
  template <class... A>
  T& emplace_back(A&&... a) {
    if constexpr (sizeof...(A) == 0)
      return this->Add();
    else
      return this->Add(T(std::forward<A>(a)...));
  }
  T& back() { return this->Top(); }
  int size() const { return this->GetCount(); }
  void clear() { this->Clear(); }
  auto begin() { return Array<T>::begin(); }
  auto end() { return Array<T>::end(); }
  auto begin() const { return Array<T>::begin(); }
  auto end() const { return Array<T>::end(); }
  // Positions only: erase takes iterators made from begin() + n.
  template <class It>
  void erase(It from, It to) {
    this->Remove(static_cast<int>(from - begin()), static_cast<int>(to - from));
  }
  template <class It>
  void erase(It at) {
    this->Remove(static_cast<int>(at - begin()));
  }
};

template <class K, class V, class Hash = std::hash<K>>
class VectorMap : public MapBase<K, V, Vector<V>, Hash> {
 public:
  VectorMap() = default;
  VectorMap(std::initializer_list<std::pair<K, V>> init) {
    for (const auto& [k, v] : init)
      this->Add(k, v);
  }
};

template <class K, class V, class Hash = std::hash<K>>
class ArrayMap : public MapBase<K, V, ArrayValues<V>, Hash> {
 public:
  ArrayMap() = default;
  ArrayMap(std::initializer_list<std::pair<K, V>> init) {
    for (const auto& [k, v] : init)
      this->Add(k, v);
  }
  using MapBase<K, V, ArrayValues<V>, Hash>::Add;
  // Takes ownership of a heap-held value (which may be of a derived type).
  V& Add(const K& key, V* value) {
    this->keys_.Add(key);
    return this->values_.Add(value);
  }
  template <class U = V, class... Args>
  U& Create(const K& key, Args&&... args) {
    this->keys_.Add(key);
    return this->values_.template Create<U>(std::forward<Args>(args)...);
  }
  // Hands the value at i over to the caller and removes the entry.
  std::unique_ptr<V> Detach(int i) {
    this->keys_.Remove(i);
    return this->values_.Detach(i);
  }
};

// BitSet ---------------------------------------------------------------------------------

class BitSet {
 public:
  bool Get(int i) const {
    std::size_t w = static_cast<std::size_t>(i) / 64;
    return i >= 0 && w < bits_.size() && (bits_[w] >> (i % 64)) & 1;
  }
  bool operator[](int i) const { return Get(i); }
  void Set(int i, bool b = true) {
    if (i < 0)
      return;
    std::size_t w = static_cast<std::size_t>(i) / 64;
    if (w >= bits_.size()) {
      if (!b)
        return;
      bits_.resize(w + 1, 0);
    }
    std::uint64_t m = std::uint64_t(1) << (i % 64);
    if (b)
      bits_[w] |= m;
    else
      bits_[w] &= ~m;
  }
  void Set(int from, bool b, int count) {
    for (int i = 0; i < count; i++)
      Set(from + i, b);
  }
  void Clear() { bits_.clear(); }
  bool IsEmpty() const {
    for (auto w : bits_)
      if (w)
        return false;
    return true;
  }
  // Removes count bits at position at, moving the later ones down.
  void Remove(int at, int count) {
    int n = static_cast<int>(bits_.size()) * 64;
    for (int i = at; i < n; i++)
      Set(i, Get(i + count));
  }
  // Inserts count clear bits at position at, moving the later ones up.
  void Insert(int at, int count) {
    int n = static_cast<int>(bits_.size()) * 64;
    for (int i = n - 1; i >= at; i--)
      Set(i + count, Get(i));
    for (int i = at; i < at + count; i++)
      Set(i, false);
  }
  bool operator==(const BitSet& b) const {
    std::size_t n = std::max(bits_.size(), b.bits_.size());
    for (std::size_t i = 0; i < n; i++)
      if ((i < bits_.size() ? bits_[i] : 0) != (i < b.bits_.size() ? b.bits_[i] : 0))
        return false;
    return true;
  }

 private:
  std::vector<std::uint64_t> bits_;
};

} // namespace quibo

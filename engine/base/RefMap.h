/*
 * Keeps plain pointers in a std::map and pairs each stored one with a retain that is given back
 * when it is replaced, erased or cleared. Null is not stored, so a null from at() means the key is
 * absent.
 */
#pragma once
// A map of Ref objects that keeps a reference to each value; inserting over a
// key releases the old value first.
#include <map>

#include "engine/base/Ref.h"

namespace eng {

template <class K, class T>
class RefMap {
public:
    RefMap() = default;
    RefMap(const RefMap& o) : _data(o._data) { for (auto& kv : _data) kv.second->retain(); }
    RefMap& operator=(const RefMap& o) {
        if (this != &o) { for (auto& kv : o._data) kv.second->retain(); clear(); _data = o._data; }
        return *this;
    }
    ~RefMap() { clear(); }

    void insert(const K& key, T* value) {
        if (!value) return;
        // Retaining comes before the old value's release: putting back the same object with count
        // 1 takes it to 2 and then 1, not to 0.
        value->retain();
        auto it = _data.find(key);
        if (it != _data.end()) { T* old = it->second; it->second = value; old->release(); }
        else _data.emplace(key, value);
    }
    T* at(const K& key) const { auto it = _data.find(key); return it == _data.end() ? nullptr : it->second; }
    void erase(const K& key) {
        auto it = _data.find(key);
        // The entry goes before the release, since a destructor run by it may come back to this
        // map.
        if (it != _data.end()) { T* v = it->second; _data.erase(it); v->release(); }
    }
    void clear() { auto d = std::move(_data); _data.clear(); for (auto& kv : d) kv.second->release(); }
    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    typename std::map<K, T*>::const_iterator begin() const { return _data.begin(); }
    typename std::map<K, T*>::const_iterator end() const { return _data.end(); }

private:
    std::map<K, T*> _data;
};

}  // namespace eng

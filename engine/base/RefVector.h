/*
 * Wraps a std::vector of pointers so that each slot owns one reference: adding retains, removing
 * releases, copying retains again and moving hands the references over. An object added twice
 * holds two references, one per slot. Null is skipped when adding.
 */
#pragma once
// A vector of Ref objects that keeps a reference to each element.
#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& o) : _data(o._data) { for (T* p : _data) p->retain(); }
    RefVector(RefVector&& o) noexcept : _data(std::move(o._data)) { o._data.clear(); }
    RefVector& operator=(const RefVector& o) {
        if (this != &o) { for (T* p : o._data) p->retain(); clear(); _data = o._data; }
        return *this;
    }
    RefVector& operator=(RefVector&& o) noexcept {
        // The moved pointers bring o's references with them, so their counts stay as they are; o
        // is left empty and its destructor releases nothing.
        if (this != &o) { clear(); _data = std::move(o._data); o._data.clear(); }
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* p) { if (!p) return; p->retain(); _data.push_back(p); }
    void insert(size_t index, T* p) { if (!p) return; p->retain(); _data.insert(_data.begin() + index, p); }
    // Drops the first match only, and with it one reference; later duplicates stay.
    void eraseObject(T* p) {
        auto it = std::find(_data.begin(), _data.end(), p);
        if (it != _data.end()) { _data.erase(it); p->release(); }
    }
    // The index must be below size(); nothing checks it here.
    void erase(size_t index) { T* p = _data[index]; _data.erase(_data.begin() + index); p->release(); }
    void popBack() { if (!_data.empty()) { T* p = _data.back(); _data.pop_back(); p->release(); } }
    // The list is moved out before the releases, so a destructor that looks at this vector finds
    // it empty, not holding pointers to dead objects.
    void clear() { auto d = std::move(_data); _data.clear(); for (T* p : d) p->release(); }
    bool contains(const T* p) const { return std::find(_data.begin(), _data.end(), p) != _data.end(); }
    long getIndex(const T* p) const {
        auto it = std::find(_data.begin(), _data.end(), p);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }
    T* at(size_t i) const { return _data.at(i); }
    T* front() const { return _data.front(); }
    T* back() const { return _data.back(); }
    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    void reserve(size_t n) { _data.reserve(n); }

    typename std::vector<T*>::const_iterator begin() const { return _data.begin(); }
    typename std::vector<T*>::const_iterator end() const { return _data.end(); }
    const std::vector<T*>& raw() const { return _data; }
    // Reordering keeps every reference.
    std::vector<T*>& rawMutable() { return _data; }

private:
    std::vector<T*> _data;
};

}  // namespace eng

#pragma once
// Reference counting: count 1 at construction, destroyed when it reaches 0.
// autorelease() hands one reference to the pool, released when the pool drains
// at the end of the frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

private:
    unsigned _referenceCount = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases every object handed over since the last drain. Objects
    // autoreleased while draining wait for the next drain.
    void drain();
    size_t size() const { return _objects.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> _objects;
};

// Helper for the create() pattern: new T, init(args...), autorelease; null on failure.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

template <class T>
inline void safeRetain(T* p) { if (p) p->retain(); }
template <class T>
inline void safeRelease(T*& p) { if (p) { p->release(); p = nullptr; } }

// Keeps one reference for the scope (used to keep callback owners alive).
class RefGuard {
public:
    explicit RefGuard(Ref* r) : _r(r) { if (_r) _r->retain(); }
    ~RefGuard() { if (_r) _r->release(); }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;
private:
    Ref* _r;
};

}  // namespace eng

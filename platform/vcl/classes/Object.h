#pragma once
// The root of the component library's classes.
#include <string>

class TClassInfo;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The class information registered for this object's exact class, or nullptr when the class
    // was never registered (see TypeInfo.h). Inside a constructor or destructor it is that of the
    // class being built or torn down, as for any virtual call.
    const TClassInfo* ClassType() const;
    // The registered class name ("TPanel"); for an unregistered class its C++ name.
    std::string ClassName() const;
    // True when this object's registered class is the named class or derives from it.
    bool InheritsFrom(const TClassInfo* classInfo) const;

    // Runs BeforeDestruction while the object is still whole, then deletes it. Prefer it to
    // delete for objects whose owned parts call back into them while they go.
    void Free();

protected:
    virtual void BeforeDestruction() {}
};

// Frees the object (null is fine) and clears the pointer first, so that nothing reached during
// the freeing sees a dangling value.
template <typename T> void FreeAndNil(T*& object) {
    T* doomed = object;
    object = nullptr;
    if (doomed)
        doomed->Free();
}

/*
 * Answers questions about an object's class by looking up its dynamic type in the class registry,
 * and frees objects.
 */
#include "platform/vcl/classes/Object.h"

#include "platform/vcl/classes/TypeInfo.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

const TClassInfo* TObject::ClassType() const {
    return TClassInfo::Find(typeid(*this));
}

std::string TObject::ClassName() const {
    if (const TClassInfo* info = ClassType())
        return std::string(info->Name());
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : typeid(*this).name();
}

bool TObject::InheritsFrom(const TClassInfo* classInfo) const {
    const TClassInfo* info = ClassType();
    // An unregistered class gives false, even when one of its bases is registered.
    return info && info->InheritsFrom(classInfo);
}

void TObject::Free() {
    BeforeDestruction();
    delete this;
}

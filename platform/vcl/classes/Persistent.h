#pragma once
// The streamable base class: objects whose published properties a form file can set.
#include "platform/vcl/classes/Object.h"

class TPersistent : public TObject {
public:
    // Copies the settings of source into this object. The base asks source to AssignTo this
    // object and, when neither knows the other, raises EConvertError
    // "Cannot assign a <source class> to a <this class>" (source nullptr: "a nil").
    virtual void Assign(TPersistent* source);

protected:
    // Called by Assign when this object does not know how to take source's settings itself;
    // the base raises the EConvertError described at Assign.
    virtual void AssignTo(TPersistent* dest);
    [[noreturn]] void AssignError(TPersistent* source);
};

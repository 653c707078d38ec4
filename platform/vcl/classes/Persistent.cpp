/*
 * Assignment by double dispatch: the base Assign hands over to the source's AssignTo, whose base
 * version calls the destination's AssignError, naming both classes.
 */
#include "platform/vcl/classes/Persistent.h"

#include "platform/vcl/classes/Exceptions.h"

void TPersistent::Assign(TPersistent* source) {
    if (!source)
        AssignError(nullptr);
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) {
    dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* source) {
    std::string sourceName = source ? source->ClassName() : "nil";
    throw EConvertError("Cannot assign a %s to a %s", {sourceName, ClassName()});
}

#pragma once
// The component library's exception classes. Every failure of the library is one of these; the
// application's handler shows Message() and, for a failure while loading, ClassName().
#include "platform/vcl/classes/Format.h"

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    // Formats the message as Format does: Exception("Bad %s", {name}).
    Exception(std::string_view format, std::initializer_list<TVarRec> args)
        : FMessage(Format(format, args)) {}

    const std::string& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }
    // The class name as the platform shows it ("EConvertError"); every subclass overrides it.
    virtual const char* ClassName() const { return "Exception"; }

private:
    std::string FMessage;
};

// Declares an exception class that adds nothing but its name.
#define VANTREL_DECLARE_EXCEPTION(name, base)                                                      \
    class name : public base {                                                                     \
    public:                                                                                        \
        using base::base;                                                                          \
        const char* ClassName() const override { return #name; }                                   \
    }

VANTREL_DECLARE_EXCEPTION(EConvertError, Exception);
VANTREL_DECLARE_EXCEPTION(EOutOfResources, Exception);
VANTREL_DECLARE_EXCEPTION(EOutOfMemory, Exception);
VANTREL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
VANTREL_DECLARE_EXCEPTION(EComponentError, Exception);
VANTREL_DECLARE_EXCEPTION(EListError, Exception);
VANTREL_DECLARE_EXCEPTION(EStringListError, Exception);
VANTREL_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
VANTREL_DECLARE_EXCEPTION(EPropertyError, Exception);
VANTREL_DECLARE_EXCEPTION(EFilerError, Exception);

// A failure while reading a form file. Message() says what failed; PropertyPath() names the
// property being set when it happened ("Timer1.OnTimer"), empty when the failure was elsewhere.
class EReadError : public EFilerError {
public:
    using EFilerError::EFilerError;
    EReadError(std::string message, std::string propertyPath)
        : EFilerError(std::move(message)), FPropertyPath(std::move(propertyPath)) {}
    EReadError(std::string_view format, std::initializer_list<TVarRec> args,
               std::string propertyPath)
        : EFilerError(format, args), FPropertyPath(std::move(propertyPath)) {}
    const char* ClassName() const override { return "EReadError"; }
    const std::string& PropertyPath() const { return FPropertyPath; }

private:
    std::string FPropertyPath;
};

#pragma once

#include <QString>
#include <exception>
#include <string>

namespace rtl {

// Base of every exception the platform raises. Handlers let these travel up to
// the application object, which is the only place that shows them.
class Exception : public std::exception {
public:
    explicit Exception(QString message);

    const QString &Message() const { return message_; }
    // The platform's own class name, printed by the start-up report.
    virtual const char *ClassName() const { return "Exception"; }
    // Where the exception was raised: the start-up report prints it.
    const void *Address() const { return address_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
    const void *address_;
};

#define RTL_DECLARE_EXCEPTION(Name, Base)                                  \
    class Name : public Base {                                             \
    public:                                                                \
        using Base::Base;                                                  \
        const char *ClassName() const override { return #Name; }           \
    };

// The silent exception: the error display shows nothing for it.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    using Exception::Exception;
    const char *ClassName() const override { return "EAbort"; }
};

RTL_DECLARE_EXCEPTION(EDatabaseError, Exception)
RTL_DECLARE_EXCEPTION(EListError, Exception)
RTL_DECLARE_EXCEPTION(EInvalidCast, Exception)
RTL_DECLARE_EXCEPTION(EReadError, Exception)
RTL_DECLARE_EXCEPTION(EConvertError, Exception)
RTL_DECLARE_EXCEPTION(EInvalidOperation, Exception)
RTL_DECLARE_EXCEPTION(EInvalidGridOperation, Exception)
RTL_DECLARE_EXCEPTION(EComponentError, Exception)

// The list-index error every indexed collection raises.
[[noreturn]] void RaiseListIndexError(int index);

} // namespace rtl

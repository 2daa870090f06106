#pragma once

#include <utility>

namespace zandoval {

// Holds one reference to a reference-counted interface of the Firebird client
// (the statements' message metadata and its builder, the provider) and
// releases it when it goes, on every path out, unless it was handed on with
// handOver().
template <class T> class FbRef
{
public:
    FbRef() = default;
    explicit FbRef(T* p) noexcept
        : m_p(p)
    {
    }
    FbRef(FbRef&& o) noexcept
        : m_p(std::exchange(o.m_p, nullptr))
    {
    }
    FbRef& operator=(FbRef&& o) noexcept
    {
        if (this != &o) {
            reset(std::exchange(o.m_p, nullptr));
        }
        return *this;
    }
    FbRef(const FbRef&) = delete;
    FbRef& operator=(const FbRef&) = delete;
    ~FbRef() { reset(); }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    // Releases the reference held, if any, and holds `p`.
    void reset(T* p = nullptr) noexcept
    {
        if (m_p) {
            m_p->release();
        }
        m_p = p;
    }
    // Hands the reference on, without releasing it: to whoever takes the
    // pointer, or to a call that ends the object and releases it itself on
    // success (IAttachment::detach, IStatement::free, IResultSet::close).
    T* handOver() noexcept { return std::exchange(m_p, nullptr); }

private:
    T* m_p = nullptr;
};

} // namespace zandoval

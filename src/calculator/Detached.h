#pragma once

#include <utility>

// Clears an event handler for its own lifetime and puts it back after, so a
// write into a mirrored control does not travel back to the writer.
template <typename Handler> class Detached
{
public:
    explicit Detached(Handler &slot)
        : m_slot(slot)
        , m_saved(std::exchange(slot, nullptr))
    {
    }
    ~Detached() { m_slot = std::move(m_saved); }
    Detached(const Detached &) = delete;
    Detached &operator=(const Detached &) = delete;

private:
    Handler &m_slot;
    Handler m_saved;
};

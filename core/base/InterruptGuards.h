#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// A few entries (files to remove) that an interrupt handler acts on. The
// handler may run on any thread, at any moment, so an entry is taken and
// given back with atomic steps only, and never changed while it is armed.
// Entry is a plain record the caller fills.
template <typename Entry, std::size_t Count>
class InterruptGuards {
public:
    // Takes a free entry and has fill(entry) fill it (a false result gives
    // it back): its number, or -1 when none is free or fill failed.
    template <typename Fill>
    int take(Fill fill) noexcept
    {
        for (std::size_t i = 0; i < Count; ++i) {
            int free = FREE;
            if (!m_slots[i].state.compare_exchange_strong(free, FILLING))
                continue;
            if (!fill(m_slots[i].entry)) {
                m_slots[i].state.store(FREE);
                return -1;
            }
            m_slots[i].state.store(ARMED);
            return static_cast<int>(i);
        }
        return -1;
    }

    // Gives back what take returned; -1 is nothing. An entry the handler is
    // acting on stays taken: the process ends.
    void release(int number) noexcept
    {
        if (number < 0)
            return;
        int armed = ARMED;
        m_slots[static_cast<std::size_t>(number)].state.compare_exchange_strong(armed, FREE);
    }

    // For the handler: act(entry) on every armed entry, each once however
    // many threads call it.
    template <typename Act>
    void actOnArmed(Act act) noexcept
    {
        for (Slot& slot : m_slots) {
            int armed = ARMED;
            if (slot.state.compare_exchange_strong(armed, ACTING))
                act(slot.entry);
        }
    }

private:
    enum State { FREE, FILLING, ARMED, ACTING };
    struct Slot {
        std::atomic<int> state{FREE};
        Entry entry{};
    };
    std::array<Slot, Count> m_slots;
};

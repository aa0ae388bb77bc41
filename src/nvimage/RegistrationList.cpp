/*
 * Keeps the chosen row and the button flags in step with the names: move and remove change the
 * list first and then go through select, which works the flags out from the new count.
 */
#include "nvimage/RegistrationList.h"

#include "nvimage/NvRegistration.h"

bool RegistrationList::addEnabled() const {
    return m_storedFileChosen && m_names.size() < MaxNvImages;
}

void RegistrationList::add(const QString& name) {
    if (addEnabled())
        m_names.append(name);
}

void RegistrationList::select(int row) {
    if (row < -1 || row >= m_names.size())
        return;
    m_selected = row;
    if (row < 0)
        return;
    const int count = int(m_names.size());
    m_removeEnabled = true;
    m_upEnabled = count > 1 && row > 0;
    m_downEnabled = count > 1 && row < count - 1;
}

void RegistrationList::move(int step) {
    const int to = m_selected + step;
    if (m_selected < 0 || to < 0 || to >= m_names.size())
        return;
    m_names.move(m_selected, to);
    select(to);
}

void RegistrationList::remove() {
    if (m_selected < 0)
        return;
    m_names.removeAt(m_selected);
    if (!m_names.isEmpty()) {
        // Removing row 2 of three leaves two names, so qMin(2, 1) chooses row 1.
        select(qMin(m_selected, int(m_names.size()) - 1));
        return;
    }
    // Cleared directly, because select(-1) would leave the flags set.
    m_selected = -1;
    m_upEnabled = m_downEnabled = m_removeEnabled = false;
}

#pragma once

#include <QStringList>

// The registration list of the NV bit image window and the rules of its buttons, without the widgets:
// up to ten stored files, in the order they become images 1 to n. Add and Register follow the list's
// content; U, D and Del are set when an entry is chosen or removed and keep their state otherwise
// (an Add leaves them as they were).
class RegistrationList {
public:
    const QStringList& names() const { return m_names; }
    // The chosen entry, -1 for none.
    int selected() const { return m_selected; }

    // Whether a stored file (not " New File") is chosen in the stored-file list.
    void setStoredFileChosen(bool chosen) { m_storedFileChosen = chosen; }
    // Appends the name when Add is enabled; the choice of entry stays.
    void add(const QString& name);
    // Chooses an entry (-1: none, which leaves the buttons as they are).
    void select(int row);
    // U (-1) and D (+1): the chosen entry moves one place and stays chosen.
    void move(int step);
    // Del: the chosen entry goes; the entry now in its place, or the new last one, is chosen.
    void remove();

    bool addEnabled() const;
    bool upEnabled() const { return m_upEnabled; }
    bool downEnabled() const { return m_downEnabled; }
    bool removeEnabled() const { return m_removeEnabled; }
    bool registerEnabled() const { return !m_names.isEmpty(); }

private:
    QStringList m_names;
    int m_selected = -1;
    bool m_storedFileChosen = false;
    bool m_upEnabled = false;
    bool m_downEnabled = false;
    bool m_removeEnabled = false;
};

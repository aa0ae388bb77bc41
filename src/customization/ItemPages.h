#pragma once

#include "customization/ItemControls.h"

#include <QHash>
#include <QString>
#include <QVector>

class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

// The three item pages, built from the catalogue: label-over-list pairs in a grid of three columns
// and four rows, each label with the tool tip "Code=" and the item code.
class ItemPages {
public:
    explicit ItemPages(QWidget* parent);

    QGroupBox* page(int index) const { return m_pages[index]; }
    QComboBox* list(int code) const { return m_lists.value(code); }
    // Elements 1..29 of the label array (element 0 belongs to the page selector).
    QLabel* label(int element) const { return m_labels.value(element); }

    // Fixes the font family that everything on the pages has now, so that a family given to a page
    // frame later (the Japanese switch) changes only the frame's caption; the item labels set theirs.
    void keepContentFontFamily();
    // The frames' and the item labels' captions of a language switch, in the installed language.
    void retranslate();
    // The font family of the captions a language switch changes.
    void setCaptionFont(const QString& family);
    // Fills the two numeric lists with their entries.
    void fillNumericLists();
    ItemControls controls() const;
    void show(const ItemControls& controls);
    // Shows exactly one page; any other index changes nothing.
    void selectPage(int index);

private:
    QVector<QGroupBox*> m_pages;
    QHash<int, QComboBox*> m_lists;
    QHash<int, QLabel*> m_labels;
};

/*
 * Gives each catalogue item a label and a list on one of three page frames that share one
 * rectangle, then moves item values in and out of those lists. The constructor files lists by item
 * code and labels by label index, and the other methods find widgets by those numbers. show()
 * writes an ItemControls into the lists and controls() reads one back. For a language switch,
 * keepContentFontFamily() has to run before setCaptionFont(), or a frame's new family would spread
 * to the lists inside it.
 */
#include "customization/ItemPages.h"

#include "customization/CustomizationItem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int FrameLeft = 8, FrameTop = 48, FrameWidth = 449, FrameHeight = 257;
constexpr int CellWidth = 145, CellHeight = 58, GridLeft = 8, GridTop = 22;
constexpr int ListHeight = 26, LabelHeight = 20;

// The page frames' captions, translated in the main window's context.
constexpr const char* FrameCaptions[] = {QT_TRANSLATE_NOOP("Main", "Soft-Control SW"),
                                         QT_TRANSLATE_NOOP("Main", "Mechanical SW"),
                                         QT_TRANSLATE_NOOP("Main", "Interface SW")};

// The cells of the Interface page where its two group frames begin: column, row.
constexpr int ParallelColumn = 1, ParallelRow = 3, SerialColumn = 2, SerialRow = 2;

QRect cellRect(int column, int row) {
    // Columns and rows count from 1. Column 2, row 3 starts at x = 8 + 145 = 153, y = 22 + 116 =
    // 138 and is 137 wide: the 8 taken off the width is the gap to the next column.
    return {GridLeft + (column - 1) * CellWidth, GridTop + (row - 1) * CellHeight, CellWidth - 8, CellHeight};
}

// An item's place in the tab order: its page, then down each column of the page; the items of a group frame
// come where the frame stands, down the frame's own columns.
std::array<int, 5> tabPlace(const CustomizationItem& item) {
    // Arrays compare element by element, so the page weighs most. A serial item at column 1, row 2
    // of its frame gives {page, 2, 2, 1, 2}: it comes after an ungrouped item at column 2, row 1
    // of the page and before one at column 2, row 3.
    switch (item.group) {
    case ItemGroup::ParallelIF:
        return {int(item.page), ParallelColumn, ParallelRow, item.column, item.row};
    case ItemGroup::SerialIF:
        return {int(item.page), SerialColumn, SerialRow, item.column, item.row};
    case ItemGroup::None:
        break;
    }
    return {int(item.page), item.column, item.row, 0, 0};
}

} // namespace

ItemPages::ItemPages(QWidget* parent) {
    static const char* const frameNames[] = {"FraMode", "FraMechanism", "FraInterface"};
    for (int i = 0; i < 3; ++i) {
        auto* frame = new QGroupBox(QString::fromLatin1(FrameCaptions[i]), parent);
        frame->setObjectName(QString::fromLatin1(frameNames[i]));
        frame->setGeometry(FrameLeft, FrameTop, FrameWidth, FrameHeight);
        m_pages.append(frame);
    }

    // ItemPage values index m_pages, so the frames must be created in the order of that enum.
    QWidget* interfacePage = m_pages[int(ItemPage::Interface)];
    auto* parallel = new QGroupBox(QStringLiteral("Parallel I/F"), interfacePage);
    parallel->setObjectName(QStringLiteral("FraParallel"));
    parallel->setGeometry(cellRect(ParallelColumn, ParallelRow).adjusted(-4, 0, 0, CellHeight - 4));
    auto* serial = new QGroupBox(QStringLiteral("Serial I/F"), interfacePage);
    serial->setObjectName(QStringLiteral("FraSerial"));
    serial->setGeometry(
        QRect(cellRect(SerialColumn, SerialRow).topLeft(), cellRect(3, 4).bottomRight()).adjusted(-4, 0, 4, -4));

    for (const CustomizationItem& item : Catalogue()) {
        QWidget* owner = m_pages[int(item.page)];
        QRect cell = cellRect(item.column, item.row);
        if (item.group == ItemGroup::ParallelIF) {
            owner = parallel;
            // The item's own column and row are not used here: every item of this group gets the
            // same rectangle, so two of them would cover each other.
            cell = QRect(8, 20, CellWidth - 16, CellHeight);
        } else if (item.group == ItemGroup::SerialIF) {
            owner = serial;
            // Rows stand 50 apart here instead of 58, which still clears the 46 that a label and
            // its list take: row 3 starts at 18 + 100 = 118.
            cell = QRect(8 + (item.column - 1) * CellWidth, 18 + (item.row - 1) * (CellHeight - 8), CellWidth - 12,
                         CellHeight);
        }

        auto* label = new QLabel(QString::fromLatin1(item.label), owner);
        label->setObjectName(QStringLiteral("LblComment_%1").arg(item.labelIndex));
        label->setToolTip(QStringLiteral("Code=%1").arg(item.code));
        auto* list = new QComboBox(owner);
        list->setObjectName(QString::fromLatin1(item.control));
        list->addItems(item.entries);
        list->setEditable(item.editable);
        // What is typed is a value, not a new entry: the lists keep their fixed entries.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setAccessibleName(QString::fromLatin1(item.label));
        label->setBuddy(list);

        if (item.code == ItemCode::Interface) {
            // The interface shown stands on one line: its label right-aligned beside the list.
            const QRect line(cell.left(), cell.top() + LabelHeight, 2 * CellWidth - 8, ListHeight);
            // 130 for the label, a gap of 10 and 140 for the list make 280 of the line's 282, so
            // the pair reaches into the next column.
            label->setGeometry(line.left(), line.top(), 130, ListHeight);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            list->setGeometry(line.left() + 140, line.top(), 140, ListHeight);
            list->setEnabled(false);
        } else {
            label->setGeometry(cell.left(), cell.top(), cell.width(), LabelHeight);
            list->setGeometry(cell.left(), cell.top() + LabelHeight, cell.width(), ListHeight);
        }
        m_lists.insert(item.code, list);
        m_labels.insert(item.labelIndex, label);
    }

    std::vector<const CustomizationItem*> tabOrder;
    for (const CustomizationItem& item : Catalogue())
        tabOrder.push_back(&item);
    std::stable_sort(tabOrder.begin(), tabOrder.end(), [](const CustomizationItem* a, const CustomizationItem* b) {
        return tabPlace(*a) < tabPlace(*b);
    });
    for (size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(list(tabOrder[i - 1]->code), list(tabOrder[i]->code));

    auto* note = new QLabel(QStringLiteral("* The above item is possible\nto set -999 - 999."),
                            m_pages[int(ItemPage::Mechanical)]);
    note->setObjectName(QStringLiteral("LblCutNote"));
    note->setAlignment(Qt::AlignCenter);
    QFont small = note->font();
    small.setPointSizeF(8);
    note->setFont(small);
    note->setGeometry(cellRect(3, 2).adjusted(0, 6, 0, -12));
}

void ItemPages::keepContentFontFamily() {
    for (QGroupBox* frame : m_pages)
        for (QWidget* w : frame->findChildren<QWidget*>()) {
            QFont font = w->font();
            // Setting the family the font already has is not idle: Qt then counts it as set on
            // this widget, and a family given later to a parent no longer passes down to it.
            font.setFamily(font.family());
            w->setFont(font);
        }
}

void ItemPages::retranslate() {
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setTitle(QCoreApplication::translate("Main", FrameCaptions[i]));
    for (const CustomizationItem& item : Catalogue())
        label(item.labelIndex)->setText(item.caption());
}

void ItemPages::setCaptionFont(const QString& family) {
    QList<QWidget*> captioned(m_pages.cbegin(), m_pages.cend());
    for (QLabel* label : std::as_const(m_labels))
        captioned << label;
    for (QWidget* w : captioned) {
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }
}

void ItemPages::fillNumericLists() {
    QComboBox* cut = list(ItemCode::CutPosition);
    // Clearing first keeps a second call from appending the entries again. The selection goes with
    // them, so values have to be shown afterwards.
    cut->clear();
    cut->addItems(CutPositionEntries());
    QComboBox* twoWay = list(ItemCode::TwoWayPrint);
    twoWay->clear();
    twoWay->addItems(TwoWayPrintEntries());
}

ItemControls ItemPages::controls() const {
    ItemControls c;
    c.index.fill(-1);
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it)
        c.index[it.key()] = it.value()->currentIndex();
    // A typed number may match no entry, so the text goes along with the index.
    c.cutPositionText = list(ItemCode::CutPosition)->currentText();
    c.twoWayPrintText = list(ItemCode::TwoWayPrint)->currentText();
    return c;
}

void ItemPages::show(const ItemControls& c) {
    for (const CustomizationItem& item : Catalogue()) {
        if (item.code == ItemCode::Interface)
            continue;
        QComboBox* combo = list(item.code);
        if (item.isList()) {
            combo->setCurrentIndex(c.index[item.code]);
            continue;
        }
        const int index = c.index[item.code];
        if (index >= 0) {
            combo->setCurrentIndex(index);
        } else {
            // The order matters: selecting -1 empties the edit line, so the text has to follow.
            // The choice of text knows two numeric items; a third would be given the two-way text.
            combo->setCurrentIndex(-1);
            combo->setEditText(item.code == ItemCode::CutPosition ? c.cutPositionText : c.twoWayPrintText);
        }
    }
}

void ItemPages::selectPage(int index) {
    // Tested before anything is hidden: index 3 would otherwise match no page and leave all three
    // invisible.
    if (index < 0 || index >= m_pages.size())
        return;
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i == index);
}

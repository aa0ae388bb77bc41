#pragma once

#include <QCheckBox>

// The automatic registration box: the greyed state is set only from code; a click turns a marked box (greyed or
// checked) off and an unmarked one on, so the user never has to pass through the greyed state.
class AutoRegBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked); }
};
